/*
 * Turns argv into an Options value in one pass from left to right, and holds the usage and help
 * texts. The first bad argument ends the pass: the message goes into error and the fields filled
 * so far are dropped. Paths and scene names are taken as written, without a look at the disk. A
 * flag given twice keeps its later value.
 */
#include "app/options.h"

#include <charconv>
#include <cstring>

#include "engine/input/input.h"

namespace {
// The whole text must be the number: "60" passes, while "60x", "+60", " 60", an empty text and a
// value too large for int all fail. A false answer does not mean out is untouched, since "60x"
// stores 60 before the end test refuses it.
bool ParseInt(const char* s, int& out) {
  const char* end = s + std::strlen(s);
  auto r = std::from_chars(s, end, out);
  return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

const char* UsageText() {
  return "usage: game [--headless] [--frames N] [--data DIR] [--save DIR] [--platform ID|desktop|phone]\n"
         "            [--debug] [--scene NAME] [--script FILE] [--screenshot FILE] [--window WxH]\n"
         "       game --check [--data DIR]\n"
         "       game --help\n";
}

std::string HelpText() {
  std::string keys;
  // Quoted: some names hold a space, some are punctuation.
  for (int i = 0; i < engine::Input::KeyCount(); ++i)
    keys += (i ? " \"" : "\"") + engine::Input::KeyName(i) + "\"";
  // The std::string comes first because two C strings cannot be added. The quoted lines below are
  // joined into one literal before the additions run.
  return std::string(UsageText()) +
         "\n"
         "flags:\n"
         "  --headless         no window: null drawing and audio, a fixed 1/60 s frame clock, events "
         "printed\n"
         "  --frames N         stop after N frames (exit 0)\n"
         "  --data DIR         the content folder (default: data/ beside the executable, else the source "
         "content/)\n"
         "  --save DIR         the save folder (default: $XDG_DATA_HOME/narrative-game)\n"
         "  --platform ID      simulate a platform: an identifier, desktop (13) or phone (11)\n"
         "  --debug            a debug build's features (the developer console)\n"
         "  --scene NAME       start in that scene without the game flow\n"
         "  --script FILE      scripted input, one command a line (below); the run ends when the script "
         "ends\n"
         "  --screenshot FILE  write a PNG of the last frame (window mode)\n"
         "  --window WxH       the window size in pixels (default 1280x720; headless, the screen laid out "
         "for)\n"
         "  --check            load every scene, template and asset of the data folder, print every error\n"
         "  --help, -h         this text\n"
         "\n"
         "script commands (blank lines and lines starting with # are skipped):\n"
         "  wait N             let N frames pass (1 without N)\n"
         "  tap NAME           press the on-screen control on the object NAME (waits until there is one)\n"
         "  key NAME           press and release the key NAME (names below)\n"
         "  choose N|TEXT      tap the story option N (from 1, among those shown) or the one reading TEXT\n"
         "  next               tap the story screen: moves the story on, or shows its options again\n"
         "  type TEXT          types TEXT into the text field that has the focus\n"
         "  console LINE       type LINE into the developer console and confirm it (--debug only)\n"
         "  hold KEY N [&]     keep the key KEY down for N frames, the script waiting meanwhile (with &: "
         "going on at once)\n"
         "  look DX DY         move the mouse by DX pixels right and DY up: the player's free look\n"
         "  aim NAME           turn the view to the object NAME (waits until there is one)\n"
         "  click              press the primary button once, on what the view rests on\n"
         "  pick               pick up what the view rests on (waits until something is in reach)\n"
         "  inspect FRAMES     hold the carried object up to inspect it for FRAMES frames\n"
         "  put                put the carried object where the view rests (waits for a surface)\n"
         "  drop               throw the carried object\n"
         "  drag NAME DX DY N  press the on-screen control NAME, move DX DY pixels, hold N frames, lift\n"
         "  fire [N]           pull the gun's trigger for N frames (1): the left button, or on a phone the "
         "fire button\n"
         "  aim on|off         aim down the sights: the right button held, or on a phone the aim button\n"
         "  press NAME         point at the object NAME through the camera and click it (waits until it "
         "shows)\n"
         "  quit               quit the game\n"
         "tap, choose and next try again each frame until the game takes them, and fail after 600 frames.\n"
         "\n"
         "key names (written without the quotes): " +
         keys + "\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i onto the value, so the loop does not read it again as a flag. Whatever comes next is
    // taken, even another flag: "--data --debug" names a folder "--debug". On null the error is
    // already filled, and the caller only has to give up.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--debug") {
      o.debug = true;
    } else if (a == "--frames") {
      const char* v = value();
      if (!v) return std::nullopt;
      // Zero is a valid budget. A negative one is refused, since -1 in the field means no limit.
      if (!ParseInt(v, o.frames) || o.frames < 0) {
        error = "--frames needs a whole number of frames";
        return std::nullopt;
      }
    } else if (a == "--platform") {
      const char* v = value();
      if (!v) return std::nullopt;
      std::string p = v;
      // The two names are tried first, so only other text has to be a number; "phone" and "11"
      // give the same result. Negatives are refused because -1 stands for the machine's own
      // platform.
      if (p == "desktop")
        o.platform = 13;
      else if (p == "phone")
        o.platform = 11;
      else if (!ParseInt(v, o.platform) || o.platform < 0) {
        error = "--platform needs an identifier, \"desktop\" or \"phone\"";
        return std::nullopt;
      }
    } else if (a == "--data" || a == "--save" || a == "--scene" || a == "--script" || a == "--screenshot") {
      const char* v = value();
      if (!v) return std::nullopt;
      // The last case is not tested, so it holds only while the condition above admits just these
      // five flags. A flag added there but not here would write its value into screenshot.
      std::string& field = a == "--data"     ? o.data
                           : a == "--save"   ? o.save
                           : a == "--scene"  ? o.scene
                           : a == "--script" ? o.script
                                             : o.screenshot;
      // An empty value is accepted and cannot be told from a flag that was not given.
      field = v;
    } else if (a == "--check") {
      o.check = true;
    } else if (a == "--window") {
      const char* v = value();
      if (!v) return std::nullopt;
      std::string size = v;
      size_t x = size.find('x');
      // "1280x720" splits at the first x into "1280" and "720"; "800x600x2" leaves "600x2", which
      // ParseInt refuses. The npos test must stay first, as the pieces make sense only once an x
      // is found. The range is tested last, on numbers already parsed, and both 64 and 8192 pass.
      if (x == std::string::npos || !ParseInt(size.substr(0, x).c_str(), o.width) ||
          !ParseInt(size.substr(x + 1).c_str(), o.height) || o.width < 64 || o.height < 64 ||
          o.width > 8192 || o.height > 8192) {
        error = "--window needs a size WIDTHxHEIGHT in pixels, each from 64 to 8192";
        return std::nullopt;
      }
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad argument later in the line still ends in an error
      // instead of the help text.
      o.help = true;
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  return o;
}
