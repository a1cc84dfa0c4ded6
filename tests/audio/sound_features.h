#pragma once
// Plain measurements of a mono clip, for telling sounds apart in tests: loudness, how the
// loudness moves, where the energy sits in frequency, the pitch of a stretch.
#include <complex>
#include <vector>

namespace sound_features {

constexpr double kRate = 44100.0;

// In-place radix-2 FFT; x.size() must be a power of two.
void fft(std::vector<std::complex<double>>& x);

// Power spectrum (size/2 bins of kRate/size Hz) of samples[start, start+size), Hann-windowed,
// zero beyond the end.
std::vector<double> powerSpectrum(const std::vector<float>& s, size_t start, size_t size);

double rms(const std::vector<float>& s);
double peak(const std::vector<float>& s);

// RMS of consecutive 10 ms frames.
std::vector<double> envelope(const std::vector<float>& s);

// Energy-weighted mean frequency over the whole clip, in Hz.
double spectralCentroid(const std::vector<float>& s);
// Share of the clip's energy below `hz`.
double energyBelow(const std::vector<float>& s, double hz);
// The strongest frequency of samples[start, start+size), in Hz.
double dominantFrequency(const std::vector<float>& s, size_t start, size_t size);
// Fundamental of samples[start, start+size) by autocorrelation, searched in [lo, hi] Hz.
double pitch(const std::vector<float>& s, size_t start, size_t size, double lo, double hi);
// Seconds from the loudest 10 ms frame until the envelope stays below peak/100 (-40 dB).
double decayTime(const std::vector<float>& s);
// 10 ms frames whose loudness at least doubles over the frame before and reach a tenth of the
// peak: the attacks of separate hits.
int onsets(const std::vector<float>& s);

}  // namespace sound_features
