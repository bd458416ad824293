// SPDX-License-Identifier: MIT
#include "app/ManPage.h"

#include <utility>
#include <vector>

#include "app/OptionTable.h"

namespace app {
namespace {

// Text as roff reads it: backslashes and hyphens escaped, no line starting with a control
// character, and the table's line breaks joined (roff fills the lines itself).
std::string Roff(const std::string& text) {
  // The text is walked once and the result built apart, so the backslashes added here are not
  // escaped again. Markup such as \fB must be put around the result, since inside the text it
  // would be printed as written.
  std::string out;
  for (char c : text) {
    // In roff \e prints the escape character itself. \- gives a real minus sign, so that an option
    // such as --seed can be copied from the page and searched for; a bare hyphen may be set as a
    // typographic one.
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else if (c == '\n') out += ' ';
    else out += c;
  }
  // A dot or an apostrophe at the start of a line marks a roff request, and the whole line would
  // vanish from the page. The zero-width \& in front prevents that: ".a-b" becomes "\&.a\-b". Line
  // breaks have already become spaces, so only the first character can start a line.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// Adds one tagged paragraph: .TP takes the next line as the tag and the line after it as the
// indented text. The head goes in as it is, so callers escape it, add the fonts and keep it to one
// line. The body is escaped here and must come in plain; escaped twice, a hyphen would show a
// backslash.
void Item(std::string& page, const std::string& head, const std::string& body) {
  page += ".TP\n" + head + "\n" + Roff(body) + "\n";
}

// The input-script lines, as InputScript.h reads them.
const std::vector<std::pair<std::string, std::string>> kScriptLines = {
    {"\\fIframe\\fP \\fBdown\\fP|\\fBmove\\fP|\\fBup\\fP \\fIx y\\fP", "the pointer at a world position"},
    {"\\fIframe\\fP \\fBtouch down\\fP|\\fBmove\\fP|\\fBup\\fP \\fIx y\\fP", "a finger at a world position"},
    {"\\fIframe\\fP \\fBback\\fP", "the back key"},
    {"\\fIframe\\fP \\fBfire\\fP \\fIdegrees\\fP",
     "aim along that angle from the launcher (9 to 171, 90 straight up), press inside the aiming area and "
     "release there; waits until a bubble rests on the launcher and play is live"},
    {"\\fIframe\\fP \\fBpress\\fP \\fIoperation\\fP",
     "press and release the centre of the shown, pressable control bound to the operation (PlayGame, Select7, "
     "PauseGame, which the pause panel's Resume button performs too, ...); waits until the control has come to rest. A name no control has is refused when the script "
     "is read"},
    {"\\fIframe\\fP \\fBtap\\fP \\fIoperation\\fP", "the same with a finger"},
    {"\\fIframe\\fP \\fBkey\\fP \\fIname\\fP \\fBdown\\fP|\\fBup\\fP",
     "a key: Left Right Up Down PageUp PageDown A D S W Space Enter Tab P M F3 F11 Shift Escape"},
    {"\\fIframe\\fP \\fBpad\\fP \\fIbutton\\fP \\fBdown\\fP|\\fBup\\fP",
     "a pad button: A B X Y Start Select DpadUp DpadDown DpadLeft DpadRight LB RB"},
    {"\\fIframe\\fP \\fBpad stick\\fP \\fIx y\\fP", "the left stick, each axis -1..1, y up"},
};

// The keys of the --report JSON, as RunReport.cpp and ScreenReport.cpp write them.
const std::vector<std::pair<std::string, std::string>> kReportKeys = {
    {"frames", "frames run"},
    {"scene", "the screen at the end: HomeScene, LevelSelect or GameScene"},
    {"mode", "puzzle or endless"},
    {"level", "the level played (in endless mode the stage)"},
    {"score", "the score"},
    {"rescuedSquirrels, requiredSquirrels", "squirrels rescued, and needed to win"},
    {"shotsLeft, shotsFired, shotsAllowed", "shots left (-1 in endless mode), fired, and allowed in all"},
    {"bubblesOnBoard", "bubbles on the board"},
    {"state", "the state of play"},
    {"levelError", "true when the level could not be played at all (only then present)"},
    {"launcher", "the launcher's position"},
    {"gems", "the gem wallet (null while its store cannot be read)"},
    {"character", "the chosen character, 0-9"},
    {"leaderboardEntries", "levels on the local leaderboard"},
    {"ended", "frames (the --frames count ran out), rest (the game came to rest) or quit"},
    {"progressSaved", "whether the run's progress reached the disk at the end"},
    {"stage, stageTarget, colours, danger, dangerTimer",
     "in endless mode: the stage, its target score, the colours in play, whether the mass is in the danger zone "
     "and the seconds left there"},
    {"aimAngle", "the aiming guide's angle while it shows, else null"},
    {"preview", "the grid cell [x, y] of the landing ghost, else null"},
    {"loadPercent, menuShown", "on the home screen: how far loading is, and whether the menu is up"},
    {"starCounter, clickableLevels, iconLevel, viewY, dialogLevel",
     "on the map: the star counter (\"13/150\"), the levels that can be opened, the level the player's icon "
     "stands on, the view's scroll and the level of the open dialog (\"05\", or null)"},
};

// These heads are plain text, unlike those of kScriptLines, which already hold their font marks.
// ManPage therefore escapes these and sets them in bold, but hands the others on unchanged. The
// name is also used in InputScript.cpp; both tables are in unnamed namespaces, so they do not
// clash.
const std::vector<std::pair<std::string, std::string>> kKeys = {
    {"Left, Right (A, D)", "aim (held: faster; with Shift: finer)"},
    {"Space, Enter", "fire; in menus press the chosen control"},
    {"Tab, S", "swap the two bubbles; in menus move through the controls"},
    {"P, Escape", "pause; Escape is the back key (close a panel, leave a screen)"},
    {"M", "sound on or off"},
    {"Up, Down, PageUp, PageDown", "on the level map: walk the open levels and scroll"},
    {"F11", "full screen on or off"},
    {"F3", "the frame-rate read-out"},
};

}  // namespace

// Builds the page as one string, section by section in the order a reader sees. Requests such as
// .SH and .PP are written outside Roff, each at the start of a line, because Roff would turn their
// line breaks into spaces. Each piece must therefore end with its own newline, or the next request
// would be printed as text.
std::string ManPage(const ManPageFacts& f) {
  std::string page;
  page += ".\\\" Written by the build from the game's option table; edit app/OptionTable.cpp and app/ManPage.cpp.\n";
  // The date and the version go into quoted arguments without escaping, so neither may hold a
  // double quote or a line break.
  page += ".TH TOVELIN 6 \"" + f.date + "\" \"tovelin " + f.version + "\" \"Games\"\n";
  // The name, an escaped hyphen and a short description stay on one line, the form that whatis and
  // apropos index.
  page += ".SH NAME\ntovelin \\- portrait bubble shooter: burst bubbles, rescue the squirrels\n";
  // .RI alternates roman and italic and joins its arguments without spaces, so this prints
  // [options] with upright brackets.
  page += ".SH SYNOPSIS\n.B tovelin\n.RI [ options ]\n";
  page += ".SH DESCRIPTION\n.B tovelin\n" +
          Roff("is a portrait, touch-first bubble shooter. Aim from the launcher at the bottom, bounce off the side "
               "walls and join three or more bubbles of one colour to burst them; whatever no longer hangs from the "
               "top falls with them. Rescue every squirrel on the board to win a level. There are 50 puzzle "
               "levels, each with a limited number of shots and up to three stars, and an endless mode where the "
               "rows keep coming and the mass sinks towards the launcher.") +
          "\n.PP\n" +
          Roff("The mouse acts as a finger: press in the play field, drag to aim and release to shoot. Gems are "
               "earned by winning levels and buy characters. The desktop build shows no adverts, so the free-gift "
               "button, shown only while a rewarded video is ready, never appears.") +
          "\n";

  page += ".SH OPTIONS\n";
  // Follows the table's own order, so a new row in it reaches the page with no change here. Name,
  // argument and help are plain text in the table and are escaped on this side.
  for (const OptionInfo& o : OptionTable()) {
    std::string head = "\\fB" + Roff(o.name) + "\\fP";
    if (!o.argument.empty()) head += " \\fI" + Roff(o.argument) + "\\fP";
    // The tables keep their texts without a final full stop, and it is added here and in the loops
    // below; a text that ends with one would show two.
    Item(page, head, o.help + ".");
  }

  page += ".SH KEYS\n";
  for (const auto& [keys, what] : kKeys) Item(page, "\\fB" + Roff(keys) + "\\fP", what + ".");
  page += ".PP\nA game pad works too: the left stick or the d-pad aims, A fires, X swaps, Start or B pauses.\n";

  page += ".SH INPUT SCRIPTS\n" +
          Roff("An input script (--input) holds one event a line, each at a frame number; # starts a comment. "
               "Events run in the order of the file, and frame numbers may not go down.") +
          "\n";
  // The heads are passed raw because they carry their own markup. These texts are written by hand
  // and must follow InputScript::Parse: the 9 to 171 given for fire is plain text, while the
  // parser takes its limits from AimLimits.
  for (const auto& [line, what] : kScriptLines) Item(page, line, what + ".");

  page += ".SH REPORT\n" + Roff("The --report file is one JSON object with these keys:") + "\n";
  // One entry may name several keys, separated by commas, that share an explanation. The whole
  // group is set in bold as a single head.
  for (const auto& [keys, what] : kReportKeys) Item(page, "\\fB" + Roff(keys) + "\\fP", what + ".");

  page += ".SH FILES\n";
  // The path in the head is escaped here, whereas dataExample and program are joined into the body
  // and escaped by Item.
  Item(page, "\\fI" + Roff(f.dataFromBin) + "\\fP",
       "The art, sound recipes and level tables, at this path relative to the folder that holds the tovelin "
       "program (so " + f.dataExample + " for " + f.program + ").");
  Item(page, "\\fI$XDG_DATA_HOME/tovelin\\fP",
       "The saves: PlayerPrefs.txt, engine-prefs.sqlite (gems, characters, settings, the window), "
       "leaderboard.sqlite and device-id. Without XDG_DATA_HOME, ~/.local/share/tovelin.");
  Item(page, "\\fI$XDG_CACHE_HOME/tovelin\\fP",
       "art-cache/ and sound-cache/, the drawn art and the synthesised sound; safe to delete. Without "
       "XDG_CACHE_HOME, ~/.cache/tovelin.");
  Item(page, "\\fI$XDG_STATE_HOME/tovelin/tovelin.log\\fP",
       "The log of recent runs, each opened by a line with the version and the time; tovelin.log.1 is the one "
       "before. Without XDG_STATE_HOME, ~/.local/state/tovelin.");
  // .PP ends the indentation of the last .TP item, so this paragraph is about all the folders and
  // not only the log.
  page += ".PP\n" +
          Roff("A relative XDG folder is ignored. With --data-dir, all of these are in that one folder. Files an "
               "older version kept in the data folder (the caches, the log) are moved to their folders at the "
               "first start.") +
          "\n";

  page += ".SH ENVIRONMENT\n";
  Item(page, "\\fBTOVELIN_FONT\\fP",
       "A TrueType font to use instead of the installed Comfortaa or DejaVu Sans (found through fontconfig).");
  // Each name has its own pair of font marks, which leaves the commas between them in the normal
  // face.
  Item(page, "\\fBXDG_DATA_HOME\\fP, \\fBXDG_CACHE_HOME\\fP, \\fBXDG_STATE_HOME\\fP", "Where the folders above lie.");

  page += ".SH EXIT STATUS\n";
  // The three codes are those GameRun::Run returns. A new reason for stopping with 1 or 2 needs a
  // word here as well as in the comment on Run.
  Item(page, "\\fB0\\fP", "The game ended normally.");
  Item(page, "\\fB1\\fP", "No window could be opened on the display, the screenshot or report could not be written, or the "
       "run's progress could not be saved.");
  Item(page, "\\fB2\\fP",
       "A wrong option; no display (use --headless or run under a display); an input script that cannot be read "
       "or holds a bad line; a data folder that cannot be made; a save folder another running game holds; "
       "--assets or --resources without what they must hold.");
  page += ".SH BUGS\n" +
          Roff("Please attach the log (see FILES) to a report, with what you did; --seed, --input and --report "
               "can often replay the run.") +
          "\n";
  return page;
}

}  // namespace app
