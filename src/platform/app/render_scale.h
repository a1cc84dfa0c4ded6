#pragma once
// How many drawable pixels the browser's page draws per CSS pixel, from the time its frames
// take. A phone's screen has two or three pixels per CSS pixel, and a 3x screen drawn whole
// costs over twice a 2x one for a picture few can tell apart: the scale starts at the device's
// density capped at 2, comes down a step when frames run long for a while, and goes back up
// a step when they have been fast for longer. The band between long and fast, the wait before
// each change, and a wait that doubles each time a raise had to be taken back, keep it from
// going up and down every few frames.
//
// A plain object fed the time of each drawn frame; the browser's backend (web_backend.cpp)
// sizes its canvas to scale() times the canvas's CSS size.

namespace tt {

class RenderScale {
 public:
  struct Settings {
    double cap = 2.0;             // the most pixels per CSS pixel, whatever the device has
    double floor = 0.75;          // the fewest, or the device's density when it has fewer
    double step = 0.25;           // each change, up or down
    double longFrame = 1.0 / 45;  // seconds: frames slower than this on average run long
    double fastFrame = 1.0 / 55;  // ... faster than this are fast (a 60 Hz display's frames are)
    double lowerAfter = 0.5;      // seconds of long frames before a step down
    double raiseAfter = 3.0;      // seconds of fast frames before a step up...
    double raiseAfterMost = 48.0; // ... doubled each time a step up is taken back, up to this
    double takenBackWithin = 5.0; // a step down this soon after a step up takes that one back
    // Seconds of frames not counted at the start (the page compiles its programs and uploads
    // its pictures then) and after each change (new targets at the new size).
    double settleAtStart = 1.0;
    double settleAfterChange = 0.25;
  };

  RenderScale() : RenderScale(Settings{}) {}
  explicit RenderScale(Settings s) : settings_(s) { setDensity(1); }

  // The device's pixels per CSS pixel (window.devicePixelRatio); the scale starts over at it,
  // within the cap. A density that is no positive number counts as 1.
  void setDensity(double devicePixelRatio);
  double scale() const { return scale_; }
  double highest() const { return highest_; }
  double lowest() const { return lowest_; }

  // One frame was drawn and took `seconds` until the next began. True when the scale changed.
  // A frame of more than a quarter of a second (the page was hidden, the tab stalled) or of no
  // time at all says nothing about the drawing and is not counted.
  bool frame(double seconds);

 private:
  Settings settings_;
  double scale_ = 1, highest_ = 1, lowest_ = 1;
  double average_ = 0;      // of the frame times since the last change, smoothed
  bool averaging_ = false;  // average_ holds a frame time
  double settle_ = 0;       // seconds of frames still not counted
  double longFor_ = 0, fastFor_ = 0;  // seconds the average has been long / fast
  double sinceRaise_ = 1e9;           // seconds since the last step up
  double raiseWait_ = 0;              // seconds of fast frames the next step up waits for
  void changed();
};

}  // namespace tt
