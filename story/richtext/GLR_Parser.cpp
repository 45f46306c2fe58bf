/*
 * Turns a label's text into a flat list of text runs and tags in reading order. Parse walks the
 * characters with a capture mode that decides whether each one joins the current run or the
 * current tag; AddText closes a run and ProcessCommand reads a finished tag. The run and tag
 * buffers are members that live across characters, so Parse resets them before it starts.
 */
#include "story/richtext/GLR_Parser.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/core/log.h"
#include "engine/text/utf8.h"

namespace {

// The order must follow the values of Codewords, because the index found here is cast to that
// enumeration.
constexpr std::array<std::string_view, 6> kCodewordNames = {"none",  "built_in", "wave",
                                                            "_wave", "jitter",   "_jitter"};

std::string_view Trim(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const size_t b = s.find_first_not_of(kSpace);
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(kSpace);
  return s.substr(b, e - b + 1);
}

// The loop runs one step past the end to push the last part, so there is at least one part even
// for empty text, and "5,,1" gives "5", "" and "1". The parts are views into `s`, which must
// outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// A finite number in the invariant form: optional sign, digits with an optional point (".01" too),
// optional exponent; white space around it is allowed.
bool ReadNumber(std::string_view text, float& out) {
  std::string_view s = Trim(text);
  // std::from_chars takes no leading '+', so one is removed here.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') return false;
  float v = 0.0f;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // The whole text must be used up, so "5px" fails, and "inf" or "nan" is refused although
  // from_chars reads it. `out` is untouched on failure.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

// Case matters: "/wave" gives 3, while "Wave" or "b" matches no name and gives 1, built_in.
int GLR_Parser::FindCodewordMatch(std::string_view word) {
  for (size_t i = 0; i < kCodewordNames.size(); ++i) {
    std::string name(kCodewordNames[i]);
    for (char& c : name)
      if (c == '_') c = '/';
    if (name == word) return int(i);
  }
  return int(Codewords::built_in);
}

void GLR_Parser::ProcessCommand(const std::string& command, Command& result) {
  const std::vector<std::string_view> parts = Split(command, ':');
  _codeword = static_cast<Codewords>(FindCodewordMatch(Trim(parts[0])));
  result.Codeword = _codeword;
  // A tag without a colon, such as "b" or "/wave", gets zeros and not DefaultValue.
  if (parts.size() < 2) {
    result.Fill(0.0f);
    return;
  }
  // Filled first so that arguments left out or unreadable stay marked as not given: "wave : 5, 0,
  // -5" sets the first three coefficients and leaves the last three at -999.
  result.Fill(DefaultValue);
  const std::vector<std::string_view> args = Split(parts[1], ',');
  if (args.size() < 2) return;
  for (size_t j = 0; j < args.size() && j < size_t(Coefficients::kCount); ++j) {
    float v = 0.0f;
    if (ReadNumber(args[j], v))
      result[int(j)] = v;
    else
      engine::LogWarning("Tag argument " + std::to_string(j + 1) + " is not a number: '" +
                         std::string(args[j]) + "' in <" + command + ">; the animator's default is used");
  }
  if (args.size() > size_t(Coefficients::kCount)) engine::LogWarning("TOO MANY INPUT ARGS!");
}

void GLR_Parser::AddText() {
  TaggedText entry;
  entry.Tag = Tag::Text;
  entry.Codeword = Codewords::none;
  entry.Text = _currText;
  entry.Fill(DefaultValue);
  ParsedText.push_back(std::move(entry));
  // Emptied so that the next character inside a tag does not add the same run again.
  _currText.clear();
}

void GLR_Parser::Parse() {
  ParsedText.clear();
  _captureMode = CaptureMode::None;
  _codeword = Codewords::none;
  _currCommand.clear();
  _currText.clear();
  _glrComponent = GetComponent<engine::Text>();
  if (!_glrComponent) return;
  _captureMode = CaptureMode::GLRText;

  // Decoded so that positions count characters and not bytes. Empty text makes `last` -1 and the
  // loop does not run.
  const std::u32string chars = engine::DecodeUtf8(_glrComponent->text());
  const int last = int(chars.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    const char32_t ch = chars[size_t(i)];
    if (ch == U'<') {
      if (_captureMode == CaptureMode::GLRCommand_Start)
        engine::LogWarning("Error at character " + std::to_string(i) +
                           " : in opening tag - you must close the previous < before opening another tag");
      _captureMode = CaptureMode::GLRCommand_Start;
    } else if (ch == U'>' && _captureMode == CaptureMode::GLRCommand_Start) {
      _captureMode = CaptureMode::GLRCommand_End;
    } else {
      // A '>' outside a tag is logged and kept as a character of the run ("A->B" stays readable,
      // and a run ending on it is not lost).
      if (ch == U'>') engine::LogWarning("Error at character " + std::to_string(i) + " : no opening <");
      // The first character after a tag returns to text mode. "Hi <b>x" gives the run "Hi ", the
      // tag "b" and the run "x".
      if (_captureMode == CaptureMode::GLRCommand_End) _captureMode = CaptureMode::GLRText;
    }

    switch (_captureMode) {
      case CaptureMode::GLRText:
        engine::AppendUtf8(_currText, ch);
        // No '<' follows the final run to close it, so the last character does.
        if (i == last) {
          AddText();
          _captureMode = CaptureMode::None;
        }
        break;
      case CaptureMode::GLRCommand_End: {
        Command command;
        ProcessCommand(_currCommand, command);
        TaggedText entry;
        // Copies just the six coefficients; the tag kind, codeword and text are set separately.
        static_cast<Coefficients&>(entry) = command;
        entry.Tag = Tag::GLRCommand;
        entry.Codeword = command.Codeword;
        entry.Text = _currCommand;
        ParsedText.push_back(std::move(entry));
        _currCommand.clear();
        break;
      }
      case CaptureMode::GLRCommand_Start:
        if (ch != U'<') engine::AppendUtf8(_currCommand, ch);
        // The '<' that opens a tag closes the run before it, which keeps the run ahead of the tag
        // in the list. Adjacent tags have no run between them and add no empty entry.
        if (!_currText.empty()) AddText();
        break;
      case CaptureMode::None:
        break;
    }
  }
}
