// The animated rich text's enumerations and the records its parser and animator pass around.
#pragma once

#include <string>

// Tag words of the animated text; names with '_' are matched with '/' ("_wave" is the closing "/wave").
enum class Codewords { none = 0, built_in = 1, wave = 2, _wave = 3, jitter = 4, _jitter = 5 };
enum class Tag { None = 0, GLRCommand = 1, Text = 2, Pause = 3 };
enum class CaptureMode { None = 0, GLRText = 1, GLRCommand_Start = 2, GLRCommand_End = 3 };
enum class AnimationType { Wave = 0, Jitter = 1, Pause = 2 };
enum class TypewriterState { Completed = 0, Outputting = 1, Interrupted = 2 };

// The six coefficients of a wave or jitter, always in this order: current amplitude, current x and
// y frequency, previous amplitude, previous x and y frequency.
struct Coefficients {
  float curr_amplitude = 0.0f;
  float currx_frequency = 0.0f;
  float curry_frequency = 0.0f;
  float prev_amplitude = 0.0f;
  float prevx_frequency = 0.0f;
  float prevy_frequency = 0.0f;

  static constexpr int kCount = 6;
  // By position in the order above.
  float& operator[](int i) {
    switch (i) {
      case 0:
        return curr_amplitude;
      case 1:
        return currx_frequency;
      case 2:
        return curry_frequency;
      case 3:
        return prev_amplitude;
      case 4:
        return prevx_frequency;
      default:
        return prevy_frequency;
    }
  }
  float operator[](int i) const { return const_cast<Coefficients&>(*this)[i]; }
  void Fill(float value) {
    for (int i = 0; i < kCount; ++i) (*this)[i] = value;
  }
};

// What one tag reads as.
struct Command : Coefficients {
  Codewords Codeword = Codewords::none;
};

// One entry of the parser's list or of the reveal's list.
struct TaggedText : Coefficients {
  ::Tag Tag = ::Tag::None;
  Codewords Codeword = Codewords::none;
  std::string Text;
};

// One animated range of the shown text: characters [StartIndex, EndIndex), counted over text runs only.
struct TextAnimation : Coefficients {
  ::AnimationType AnimationType = ::AnimationType::Wave;
  int StartIndex = 0;
  int EndIndex = 0;
};
