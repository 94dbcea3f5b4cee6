// The picture file behind the shop's counter: six text pictures kept
// enciphered line by line, one of them shown at random.
#pragma once

#include <string>

namespace vorka {

struct Game;
class InputFile;

// Shop choice 8: one of the six pictures between two green bars, then a key.
//
// A file that ends before the drawn picture is complete is a damaged
// installation, not something to play around: the report, which begins with
// "STOP", goes under the picture and the program ends with exit status 1
// (main leaves that last screen and prints the report once the terminal is
// restored). A file that is not there at all (or is no regular file) only
// gets a message and a key back to the shop.
void PictureFileViewer(Game& game);

// The next line of an enciphered data file, deciphered (each line starts the
// key afresh). CR LF or LF line ends; false at the end of the file. Lines are
// cut at a screen's worth of bytes and more.
bool ReadDecipheredLine(InputFile& file, std::string& line);

}  // namespace vorka
