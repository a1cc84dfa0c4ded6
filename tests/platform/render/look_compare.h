#pragma once
// Compares two screenshots the way a person would: both are blurred a little (single-pixel
// noise and a one-pixel shift of an edge are not seen), turned into CIELAB, and each pixel's
// colour distance (delta E, about 2.3 is the smallest step a person notices side by side) is
// measured. A look counts as changed when more than a small share of pixels moved further than
// the threshold.
#include <string>
#include <vector>

namespace tt::test {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // width * height * 3, top row first
};

// False with a message naming the file when it cannot be read as a PNG.
bool readPicture(const std::string& path, Picture& out, std::string& error);

struct LookDifference {
  double differingShare = 0;  // of pixels further apart than the threshold
  double worstDeltaE = 0;
  double meanDeltaE = 0;
};

// Pictures of different sizes differ everywhere.
LookDifference compareLooks(const Picture& a, const Picture& b, double thresholdDeltaE);

// A picture of where they differ (white: over the threshold), for looking at a failure.
Picture differenceMap(const Picture& a, const Picture& b, double thresholdDeltaE);
bool writePicture(const Picture& p, const std::string& path);

}  // namespace tt::test
