// The window device: the console's frame composed into the VGA picture (see
// vga_picture), coloured through the palette on upload, scaled into the
// window; SDL's events turned into the game's keys. The font and the
// picture's arithmetic live in vga_font and window_picture.
#include "devices/window/sdl_device.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#if VORKA_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <utility>

#include "base/messages.hpp"
#include "base/phrase.hpp"
#include "base/quiet_stderr.hpp"
#include "base/system_clock.hpp"
#include "devices/vga/vga_picture.hpp"
#include "base/cp437.hpp"

namespace vorka {

namespace window {

// The loop has no step of its own: DecodeUtf8 moves i past each character it reads, and the loop
// relies on that to end. Every kept character becomes a key of exactly one byte, so "aä", three
// bytes of UTF-8, gives two keys.
std::vector<std::string> KeysOfText(std::string_view utf8) {
    std::vector<std::string> keys;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto cp = DecodeUtf8(utf8, i);
        if (const auto byte = cp ? TypedByte(*cp) : std::nullopt) keys.emplace_back(1, static_cast<char>(*byte));
    }
    return keys;
}

}  // namespace window

namespace {

Input KeyInput(std::string_view key) { return Input{Input::Kind::Key, std::string(key), 0}; }

// Whether the window stands on an X display with no window manager that
// says it is there (a kiosk, a bare Xvfb). Nobody would carry out SDL's
// request for full screen: SDL would take the window for full screen, draw
// for a size it does not have, and the picture would be lost.
bool OnBareX(SDL_Window* window) {
#if VORKA_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool said = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                         &format, &count, &after, &data) == Success &&
                      data != nullptr && count == 1;
    if (data != nullptr) XFree(data);
    return !said;
#else
    (void)window;
    return false;
#endif
}

}  // namespace

struct SdlDevice::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool videoStarted = false;

    // The picture as colour indexes; the palette is applied on upload.
    window::VgaPicture screen;
    bool textureStale = true;
    std::uint64_t frames = 0;
    std::deque<std::string> pendingKeys;
    bool covering = false;  // full screen made by covering the display (no window manager)
    SDL_Rect windowed{};    // where the window stood before

    // Runs for a half-opened device too, hence the test of each pointer. The order is the reverse
    // of creation: the texture belongs to the renderer, the renderer to the window, and the video
    // subsystem must outlast all three.
    ~Impl() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) {
            QuietStderr quiet;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    int PictureHeight() const { return screen.Height(); }

    void Upload() {
        std::array<std::uint32_t, 16> argb{};
        const auto colours = screen.Colours();
        // The palette gives 0xRRGGBB; the top byte makes each colour opaque in the ARGB8888
        // texture.
        for (std::size_t i = 0; i < argb.size(); ++i) argb[i] = 0xFF000000u | colours[i];
        void* target = nullptr;
        int pitch = 0;
        // When the lock fails textureStale stays true, so the next Render tries the upload again.
        if (SDL_LockTexture(texture, nullptr, &target, &pitch) != 0) return;
        for (int y = 0; y < PictureHeight(); ++y) {
            // The pitch counts bytes and may be wider than the picture, so rows are found by bytes
            // in the texture but by pixels in the index array. With a pitch of 2560, row 2 starts
            // 5120 bytes into the texture and at index 1280 of the picture.
            auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target) + static_cast<std::ptrdiff_t>(y) * pitch);
            const std::uint8_t* in = screen.Indexes().data() + static_cast<std::size_t>(y) * kPixelWidth;
            // Nothing checks the index here: the picture must hold only values below 16, with
            // blinking already resolved.
            for (int x = 0; x < kPixelWidth; ++x) out[x] = argb[in[x]];
        }
        SDL_UnlockTexture(texture);
        textureStale = false;
    }

    PictureRect Rect() const {
        int w = 0, h = 0;
        // Asks for the size in pixels, which on a high-DPI display is larger than the window's own
        // size.
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return window::FitPicture(w, h, kPixelWidth, PictureHeight());
    }

    // Draws the window's back buffer; the caller shows or reads it.
    void Render() {
        if (textureStale) Upload();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // Before the first Present there is no picture, and the window is plain black.
        if (!screen.HaveFrame()) return;
        const PictureRect rect = Rect();
        // The texture is as tall as the graphics screen. In text mode only its upper 400 rows are
        // current, so the copy must stop at the picture's height.
        const SDL_Rect source{0, 0, kPixelWidth, PictureHeight()};
        const SDL_Rect place{rect.x, rect.y, rect.width, rect.height};
        SDL_RenderCopy(renderer, texture, &source, &place);
    }

    void Draw() {
        Render();
        SDL_RenderPresent(renderer);
        ++frames;
    }

    // The texture is drawn again from the picture when any of it changed.
    void NoteChanges() {
        if (!screen.Changed()) return;
        textureStale = true;
        screen.ClearChanged();
    }

    // Draws only when the blink phase changed something on screen; otherwise an idle wait would
    // add to the frame count.
    void ServeBlink(std::int64_t now) {
        if (!screen.Blink(now)) return;
        NoteChanges();
        Draw();
    }

    void ToggleFullScreen() {
        const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (covering || (!full && OnBareX(window))) {
            ToggleCovering();
            return;
        }
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    // Full screen where no window manager makes it: the window itself, its
    // frame off, moved and sized to cover its display, and back to where
    // and how large it was. With nobody in between the X server does both.
    void ToggleCovering() {
        if (!covering) {
            SDL_Rect bounds{};
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) != 0) return;
            SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
            SDL_GetWindowSize(window, &windowed.w, &windowed.h);
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
            covering = true;
        } else {
            SDL_SetWindowSize(window, windowed.w, windowed.h);
            SDL_SetWindowPosition(window, windowed.x, windowed.y);
            SDL_SetWindowBordered(window, SDL_TRUE);
            covering = false;
        }
        SDL_RaiseWindow(window);
        Draw();
    }

    // Returns nothing for an event that was handled here or means nothing to the game; WaitInput
    // then goes on waiting.
    std::optional<Input> Translate(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                return Input{Input::Kind::Quit, {}, 0};
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        return Input{Input::Kind::Quit, {}, 0};
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                        Draw();  // the picture is needed again, perhaps at another scale
                        return std::nullopt;
                    default:
                        return std::nullopt;
                }
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                textureStale = true;
                Draw();
                return std::nullopt;
            case SDL_TEXTINPUT: {
                // "ab" in one event returns a now and leaves b for the next WaitInput. The queue
                // is empty on entry, because WaitInput drains it before it reads events, so typing
                // order holds.
                for (auto& key : window::KeysOfText(event.text.text)) pendingKeys.push_back(std::move(key));
                // Still empty when every character of the text was dropped.
                if (pendingKeys.empty()) return std::nullopt;
                std::string key = std::move(pendingKeys.front());
                pendingKeys.pop_front();
                return KeyInput(key);
            }
            case SDL_KEYDOWN:
                return KeyDown(event.key.keysym);
            default:
                return std::nullopt;
        }
    }

    std::optional<Input> KeyDown(const SDL_Keysym& key) {
        const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
        // Must come before the plain Enter test, or switching to full screen would also send Enter
        // to the game.
        if ((key.mod & KMOD_ALT) && enter) {
            ToggleFullScreen();
            return std::nullopt;
        }
        if ((key.mod & KMOD_CTRL) && key.sym == SDLK_c) return Input{Input::Kind::Quit, {}, 130};
        if (enter) return KeyInput(kKeyEnter);
        switch (key.sym) {
            case SDLK_UP: return KeyInput(kKeyUp);
            case SDLK_DOWN: return KeyInput(kKeyDown);
            case SDLK_LEFT: return KeyInput(kKeyLeft);
            case SDLK_RIGHT: return KeyInput(kKeyRight);
            case SDLK_BACKSPACE: return KeyInput(kKeyBackspace);
            case SDLK_ESCAPE: return KeyInput(kKeyEscape);
            case SDLK_TAB: return KeyInput(kKeyTab);
            default: return std::nullopt;  // characters arrive as text
        }
    }
};

namespace {

// Why no window opened, naming the displays that were tried (the name is
// made visible where the message is printed).
// A failure of SDL's drawing, in Finnish and English, with SDL's own words.
PhraseError CannotDraw(Words what) {
    const std::string why = SDL_GetError();
    return PhraseError(Phrase(what) + (why.empty() ? "" : ": " + why));
}

PhraseError NoDisplay(const std::string& why) {
    std::string tried;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        if (!tried.empty()) tried += ", ";
        tried += std::string(variable) + "=" + value;
    }
    Phrase said = tried.empty() ? Phrase("ikkunaa ei voi avata: näyttöä ei ole, DISPLAY ja WAYLAND_DISPLAY puuttuvat"_cl)
                                : Fill("ikkunaa ei voi avata: näyttöön {1} ei saatu yhteyttä"_cl, {tried});
    return PhraseError(why.empty() ? said : said + (": " + why));
}

}  // namespace

SdlDevice::SdlDevice(SdlOptions options) : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    const auto fontPath = window::FindVgaFont();
    if (!fontPath)
        throw PhraseError(Fill("ikkuna tarvitsee Debianin fonts-pc-paketin VGA-fontin {1} (sudo apt-get install fonts-pc)"_cl,
                               {window::kFontFile}));
    d.screen.glyphs = window::LoadVgaFont(*fontPath).glyphs;

    // Ctrl-C in the terminal the game was started from ends it the plain way.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL's own log and the display libraries' complaints stay out of the
    // player's terminal; what went wrong is the game's message below.
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw NoDisplay(SDL_GetError());
    }
    d.videoStarted = true;
    // Without a display SDL falls back to drawing into memory, and the game
    // would run where nobody can see it; only someone who asked for that gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked))
        throw NoDisplay({});

    int scale = options.scale;
    if (scale <= 0) {
        SDL_Rect usable{0, 0, kPixelWidth, kPixelHeight};
        SDL_GetDisplayUsableBounds(0, &usable);
        // Leave room for the window's frame.
        scale = std::max(1, std::min(usable.w * 9 / 10 / kPixelWidth, usable.h * 9 / 10 / kPixelHeight));
    }
    d.window = SDL_CreateWindow("VORKA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPixelWidth * scale,
                                kPixelHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d.window)
        throw CannotDraw("ikkunaa ei voi avata"_cl);
    SDL_SetWindowMinimumSize(d.window, kPixelWidth / 2, kPixelHeight / 2);
    d.renderer = SDL_CreateRenderer(d.window, -1, 0);
    if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    if (!d.renderer) throw CannotDraw("ikkunaan ei voi piirtää"_cl);
    d.texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kPixelWidth,
                                  kPixelHeight);
    if (!d.texture) throw CannotDraw("ikkunaan ei voi piirtää"_cl);
    SDL_SetTextureScaleMode(d.texture, SDL_ScaleModeNearest);
    SDL_StartTextInput();
    d.Draw();
}

SdlDevice::~SdlDevice() = default;

void SdlDevice::Present(const Frame& frame) {
    Impl& d = *impl_;
    d.screen.Take(frame, window::BlinkShown(MonotonicMicros()));
    d.NoteChanges();
    d.Draw();
}

std::optional<Input> SdlDevice::AwaitInput(std::int64_t timeoutMicros, WaitKind /*kind*/) {
    Impl& d = *impl_;
    if (!d.pendingKeys.empty()) {
        std::string key = std::move(d.pendingKeys.front());
        d.pendingKeys.pop_front();
        return KeyInput(key);
    }
    const std::int64_t deadline = timeoutMicros < 0 ? -1 : MonotonicMicros() + timeoutMicros;
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (auto input = d.Translate(event)) return input;
        const std::int64_t now = MonotonicMicros();
        d.ServeBlink(now);
        if (deadline >= 0 && now >= deadline) return std::nullopt;
        const int waitMs = d.screen.WaitMillis(now, deadline);
        const bool got = waitMs < 0 ? SDL_WaitEvent(&event) == 1 : SDL_WaitEventTimeout(&event, waitMs) == 1;
        if (got)
            if (auto input = d.Translate(event)) return input;
    }
}

std::int64_t SdlDevice::MonotonicMicros() { return SteadyMicros(); }

double SdlDevice::SecondsSinceMidnight() { return LocalSecondsSinceMidnight(); }

void SdlDevice::StartTone(double /*hertz*/, int /*milliseconds*/) {}

void SdlDevice::Beep() {}

Snapshot SdlDevice::TakeSnapshot() {
    Impl& d = *impl_;
    d.Render();
    Snapshot shot;
    SDL_GetRendererOutputSize(d.renderer, &shot.width, &shot.height);
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height));
    if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), shot.width * 4) != 0)
        throw CannotDraw("ikkunan kuvaa ei voi lukea"_cl);
    SDL_RenderPresent(d.renderer);
    ++d.frames;
    shot.rgb.resize(argb.size());
    std::transform(argb.begin(), argb.end(), shot.rgb.begin(), [](std::uint32_t p) { return p & 0xFFFFFFu; });
    return shot;
}

PictureRect SdlDevice::Picture() const { return impl_->Rect(); }

std::uint32_t SdlDevice::WindowId() const { return SDL_GetWindowID(impl_->window); }

std::uint64_t SdlDevice::FramesDrawn() const { return impl_->frames; }

}  // namespace vorka
