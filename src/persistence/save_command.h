#pragma once
// `tintoss save show FILE` and `tintoss save write FILE`: look at and edit a save file by hand.
//
//   show   prints the file as one JSON object on one line:
//          {"library":"...","highScoreRat":0,"TimeModeHighScores":0,"sceneNumber":0,
//           "isSoundOn":true,"starsCount":[70 numbers]}
//   write  reads such an object on standard input ("library" may be left out: the build's name
//          is used) and replaces FILE atomically.
//
// Exit codes: 0 done, 2 bad input (usage, a file or JSON that is not a valid record), with one
// line on stderr saying what is wrong and where (a byte offset in the file, a line and column or
// a JSON path in the input), 1 when the file cannot be written.
#include <iosfwd>
#include <string>
#include <vector>

// args are the words after "save": {"show", FILE} or {"write", FILE}.
int runSaveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

// For main(): argv[0] is the word "save", so main calls runSaveCommand(argc - 1, argv + 1).
int runSaveCommand(int argc, char** argv);
