#!/usr/bin/env python3
"""The real binary in its window: a player types a name, passes the title and
the summons, reaches the lobby and quits from the game menu. The title and
the lobby must look exactly as the window tests photographed them from the
console model (same scale, same cursor), and the program must end with 0
without saving anything.

Usage: test_window_walk.py VORKA GAME_DIR SHOTS_DIR  (on an X display)
"""
import array
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SKIP = 77


def read_png(path):
    """Width, height and the RGB bytes of a PNG written without filters."""
    with open(path, 'rb') as f:
        data = f.read()
    pos, idat = 8, b''
    width = height = 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height = struct.unpack('>II', body[:8])
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + 3 * width
    rgb = b''.join(raw[y * stride + 1:(y + 1) * stride] for y in range(height))
    return width, height, rgb


def write_png(path, width, height, rgb):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    stride = 3 * width
    raw = b''.join(b'\0' + rgb[y * stride:(y + 1) * stride] for y in range(height))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def grab(window):
    """Width, height and RGB bytes of the window as the X server holds it."""
    data = subprocess.run(['xwd', '-id', window, '-silent'], check=True, capture_output=True, timeout=20).stdout
    f = struct.unpack('>25I', data[:100])
    header, width, height, order, bpp, line = f[0], f[4], f[5], f[7], f[11], f[12]
    masks, colours = f[14:17], f[19]
    if bpp != 32 or masks != (0xFF0000, 0xFF00, 0xFF):
        raise RuntimeError('unexpected X pixel format: %d bits, masks %s' % (bpp, masks))
    start = header + 12 * colours
    pixels = array.array('I', data[start:start + height * line])
    if (order == 0) != (sys.byteorder == 'little'):
        pixels.byteswap()
    words = line // 4
    if words != width:
        pixels = array.array('I', b''.join(pixels[y * words:y * words + width].tobytes() for y in range(height)))
    raw = pixels.tobytes()  # native 0x00RRGGBB words
    red, green, blue = (2, 1, 0) if sys.byteorder == 'little' else (1, 2, 3)
    rgb = bytearray(3 * width * height)
    rgb[0::3], rgb[1::3], rgb[2::3] = raw[red::4], raw[green::4], raw[blue::4]
    return width, height, bytes(rgb)


def wait_for_picture(window, shot, name, shots_dir, limit=15.0):
    want = read_png(shot)
    deadline = time.monotonic() + limit
    while True:
        got = grab(window)
        if got == want:
            return
        if time.monotonic() > deadline:
            differ = sum(1 for i in range(0, min(len(got[2]), len(want[2])), 3) if got[2][i:i + 3] != want[2][i:i + 3])
            seen = os.path.join(shots_dir, 'walk-' + name + '.png')
            write_png(seen, *got)
            sys.exit('FAIL: the window never showed the %s as the model does: %dx%d against %dx%d, '
                     '%d pixels differ (what it showed: %s)' % (name, got[0], got[1], want[0], want[1], differ, seen))
        time.sleep(0.2)


def xdotool(*args):
    return subprocess.run(['xdotool', *args], check=True, capture_output=True, text=True, timeout=20).stdout.strip()


def main():
    vorka, game_dir, shots_dir = sys.argv[1:4]
    for tool in ('xdotool', 'xwd'):
        if not shutil.which(tool):
            print('%s is missing (Debian packages xdotool, x11-apps): the window walk is skipped' % tool)
            return SKIP
    for shot in ('title', 'lobby'):
        if not os.path.exists(os.path.join(shots_dir, shot + '.png')):
            sys.exit('FAIL: the window tests left no %s.png to compare with' % shot)

    folder = tempfile.mkdtemp(prefix='vorka-walk-')
    try:
        for name in os.listdir(game_dir):
            if name.endswith('.DAT') or name.endswith('.TAB'):
                shutil.copy(os.path.join(game_dir, name), folder)
        game = subprocess.Popen([vorka, '--window', '--mute'], cwd=folder,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            deadline = time.monotonic() + 15
            window = ''
            while not window:
                if game.poll() is not None:
                    said = game.stderr.read()
                    if 'fonts-pc' in said:
                        print('the VGA font is missing: the window walk is skipped (%s)' % said.strip())
                        return SKIP
                    sys.exit('FAIL: vorka --window ended at once (%d): %s' % (game.returncode, said))
                if time.monotonic() > deadline:
                    sys.exit('FAIL: no VORKA window appeared')
                found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', '^VORKA$'],
                                       capture_output=True, text=True, timeout=20)
                window = found.stdout.split()[0] if found.stdout.split() else ''
                time.sleep(0.1)
            xdotool('windowfocus', '--sync', window)
            time.sleep(0.3)

            xdotool('type', '--delay', '30', 'Testi')
            xdotool('key', 'Return')
            wait_for_picture(window, os.path.join(shots_dir, 'title.png'), 'title', shots_dir)
            xdotool('key', 'space')  # past the title
            time.sleep(0.3)
            xdotool('key', 'space')  # past the summons
            wait_for_picture(window, os.path.join(shots_dir, 'lobby.png'), 'lobby', shots_dir)
            xdotool('type', '9')
            xdotool('key', 'Return')
            time.sleep(0.3)
            xdotool('type', '3')
            xdotool('key', 'Return')
            try:
                status = game.wait(timeout=15)
            except subprocess.TimeoutExpired:
                sys.exit('FAIL: quitting from the game menu did not end the program')
            if status != 0:
                sys.exit('FAIL: the program ended with %d: %s' % (status, game.stderr.read()))
            saves = [n for n in os.listdir(folder) if n.upper().endswith('.VSF')]
            if saves:
                sys.exit('FAIL: quitting saved %s' % saves)
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print('window walk: the title and the lobby as the model draws them, quit with 0')
    return 0


if __name__ == '__main__':
    sys.exit(main())
