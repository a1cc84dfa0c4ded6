#pragma once
// The careful player: a program that plays a level as a careful person does, through the same
// input as a script (`tintoss --player careful:SEED`). After each ball it looks at what is left,
// picks a target (the switch while a cage is shut, else the lowest can left), reads the aim
// preview as a person reads it (it moves the finger until the ring at the end of the dotted path
// sits on the target on the screen, trying the speed setting 2 first), and lets go with a
// finger's error drawn from its seed: a normal spread of 1 % of the screen's width and 2 % of its
// height on the release point and 0.1 on the speed setting. Moving targets are led by their speed
// over the flight.
//
// Every throw it makes is timed and placed as a stored solution's throws are (a press on the
// ball, a drag and a release 0.1 s later, times in hundredths, points in thousandths), so what
// it played replays exactly as an ordinary input script. At the end it prints one JSON line
// {"careful": {"throws": [...], "targets": [...]}} and dumps the level's state as the solver's
// scripts do, then quits.
#include "platform/app/script.h"

#include <random>
#include <string>

namespace solve {

struct CarefulError {
  double x = 0.01;      // viewport widths, one standard deviation
  double y = 0.02;      // viewport heights
  double speed = 0.1;   // speed-setting units
};

// A normal deviate from the generator alone (Box-Muller), so a seed gives the same errors with
// every standard library.
double normalDeviate(std::mt19937_64& g);

// "SEED" or "SEED,exact" (no finger's error: the aim as read, for the solver's own runs).
tt::ScriptPlayer::Writer makeCarefulPlayer(const std::string& arg, std::string& error);

// Makes `--player careful` known to the game.
void registerCarefulPlayer();

}  // namespace solve
