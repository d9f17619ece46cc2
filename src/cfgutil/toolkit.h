#pragma once
// BrimSet's window and menu toolkit: half-block boxes with drop shadows, a menu bar, pull-down
// menus, pick lists, prompt boxes, the centred help line on row 25 and a copy of the whole text
// screen. Everything draws on the local screen only (plat::Pc().screen()).
//
// Rows and columns count from 1 and are relative to the current text window; BrimSet calls the
// primitives with the window set to the whole screen, except the locked-users list, which runs
// its PickList inside a window. Attributes are PC text attributes: foreground in bits 0-3,
// background in bits 4-6, bit 7 light background (BrimSet switches blinking off at start).
//
// Keys come from plat::Pc().ReadKey(); an extended key arrives as 0 followed by its scan code.
#include <cstdint>
#include <string>
#include <vector>

namespace brimset {

// The menu text table: entry k - 1 is item k.
using MenuTable = std::vector<std::string>;

// The number of titles on BrimSet's menu bar; Left and Right in a pull-down wrap within them.
constexpr int kBarTitles = 6;

// The half-block characters of the box frames.
constexpr uint8_t kFullBlock = 0xDB;   // corners
constexpr uint8_t kUpperHalf = 0xDF;   // top edge
constexpr uint8_t kLowerHalf = 0xDC;   // bottom edge
constexpr uint8_t kLeftHalf = 0xDD;    // left edge
constexpr uint8_t kRightHalf = 0xDE;   // right edge
constexpr uint8_t kShadowAttr = 0x08;  // dark grey on black

// Start-up: notes the video state, reserves the screen copy and puts the bar on its first title.
void InitToolkit();

uint8_t MakeAttr(int foreground, int background);
void HideCursor();
void ShowCursor();

// Writes text at (row, column) in attr through ordinary console output, then puts the previous
// text attribute back.
void WriteAt(int row, int column, uint8_t attr, const std::string& text);
// On each of `rows` rows from `row`, writes ch `length` times from `column` in attr, without
// moving the cursor and without ever scrolling.
void FillRun(int row, int column, int rows, int length, uint8_t ch, uint8_t attr);
// Gives every cell of the rectangle the attribute and keeps its character.
void Recolour(int row, int column, int height, int width, uint8_t attr);
// Draws the frame (and, when fill is set, blank interior in fillAttr). Nothing for a height or
// width below 2. Never scrolls; afterwards the cursor is at the window's top-left corner.
void HalfBlockBox(int top, int left, int height, int width, uint8_t frameAttr, uint8_t fillAttr,
                  bool fill);
// The drop shadow of a box: its rectangle one row down and two columns right, recoloured dark
// grey. Drawn before the box, which then covers all of it but the strips below and to the right.
void BoxShadow(int top, int left, int height, int width);

// A vertical choice over items 1 to count of table, drawn at `column` from `row`, the highlight
// bar hlWidth wide from hlColumn. Up and Down wrap. Returns the item chosen with Enter, or 0 on
// Esc.
int PickList(int current, const MenuTable& table, int count, int column, int row, int hlColumn,
             int hlWidth, uint8_t normalAttr, uint8_t highlightAttr);
// The same under the menu bar: Enter or Space chooses, Esc is ignored, Left and Right move the
// bar's current title (wrapping over the six) and return 0.
int PullDown(int current, const MenuTable& table, int count, int column, int row, int hlColumn,
             int hlWidth, uint8_t normalAttr, uint8_t highlightAttr);
// Draws the bar: titles from firstColumn, each five columns after the end of the one before, the
// current one highlighted. Remembers and returns the current title.
int MenuBar(int current, const MenuTable& table, int count, int width, int firstColumn, int row,
            uint8_t normalAttr, uint8_t highlightAttr);
// The bar's current title, 1 to kBarTitles, as PullDown leaves it.
int CurrentBarTitle();
void SetCurrentBarTitle(int title);

// Writes text centred on row 25 over a cleared line; the cursor is shown afterwards.
void HelpLine(const std::string& text);
// The 62-column prompt box at row 12 (PromptBox) or the 72-column one (WidePromptBox), with the
// title on the top edge when it is not empty; its inside is left as the cleared text window.
void PromptBox(const std::string& title);
void WidePromptBox(const std::string& title);

// Copies the start of text memory (the screen and the two bytes after it) into the reserved
// buffer, or back.
void SaveScreenStash();
void RestoreScreenStash();

}  // namespace brimset
