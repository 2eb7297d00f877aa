/*
 * Draws each picture as vector shapes on a fixed unit grid, 32 units for the toolbar and 16 for
 * the tray, and lets Canvas rasterize them at the requested pixel size. Pictures are built in
 * layers: shared pieces such as sheets, clipboards, folders and the remove badge go first, and
 * later layers often erase a grown copy of their own shape before filling it. That erasure leaves
 * a thin transparent gap around the later piece, so overlapping parts stay apart. ToolbarDrawings
 * maps a picture number to its drawing function, and TrayColours does the same for tray colours.
 */
#include "chrome/PictureDrawings.h"

#include <array>

#include "chrome/PictureShapes.h"

namespace nesk {
namespace {

using namespace shapes;

constexpr Rgb Ink{228, 228, 228};  // the main stroke colour on the dark toolbar
constexpr Rgb Dim{138, 138, 138};  // secondary lines: text rows, the rows that stay
constexpr Rgb Paper{62, 62, 66};   // body of sheets and panels, one step above the toolbar
constexpr Rgb Blue{78, 164, 236};
constexpr Rgb Green{92, 198, 108};
constexpr Rgb Red{234, 78, 70};
constexpr Rgb Amber{238, 182, 74};
constexpr Rgb AmberDeep{188, 132, 44};

// ---- Pieces shared by several toolbar pictures (32-unit grid) ----

// A sheet with its top right corner folded over.
Shape SheetShape(float x0, float y0, float x1, float y1, float fold)
{
    // The top-right corner point is replaced by two points `fold` units away along each edge,
    // which cuts the corner off diagonally.
    return Polygon({{x0, y0}, {x1 - fold, y0}, {x1, y0 + fold}, {x1, y1}, {x0, y1}});
}

void Sheet(Canvas& c, float x0, float y0, float x1, float y1, float fold = 6)
{
    const Shape body = SheetShape(x0, y0, x1, y1, fold);
    c.Fill(body, Paper);
    c.Fill(Outline(body, 2), Ink);
    // The crease is an L inset by one unit, so it sits inside the 2-unit outline instead of
    // doubling it.
    c.Fill(Stroke({{x1 - fold + 1, y0 + 1}, {x1 - fold + 1, y0 + fold - 1}, {x1 - 1, y0 + fold - 1}}, 2), Ink);
}

// The red round badge with a white cross that marks every command removing items.
void RemoveBadge(Canvas& c, float cx, float cy)
{
    // Stamp clears a 1.5-unit ring before filling, so the badge separates from whatever row or
    // sheet it overlaps.
    c.Stamp(Circle(cx, cy, 7), Red, 1.5f);
    // Half the length of each arm of the cross: the arms run from -3 to +3 around the centre, well
    // inside the 7-unit radius.
    const float a = 3;
    c.Fill(
        Union(Stroke({{cx - a, cy - a}, {cx + a, cy + a}}, 2.2f), Stroke({{cx - a, cy + a}, {cx + a, cy - a}}, 2.2f)),
        Ink);
}

void Clipboard(Canvas& c)
{
    const Shape board = Box(4, 5, 24, 30, 2.5f);
    c.Fill(board, Paper);
    c.Fill(Outline(board, 2), Ink);
    c.Stamp(Box(9, 2, 19, 8, 1.5f), Ink, 1.5f);
    // The hole in the clip is cut to transparent, not painted in Paper, so it shows the toolbar
    // behind.
    c.Erase(Box(12, 4, 16, 6, 1));
}

void Folder(Canvas& c, float x0, float y0, float x1, float y1)
{
    const Shape back = Polygon({{x0, y0}, {x0 + 6, y0}, {x0 + 8, y0 + 2}, {x1, y0 + 2}, {x1, y1}, {x0, y1}});
    const Shape front = Box(x0, y0 + 5, x1, y1, 1);
    // Clearing around both parts first lets the folder stand clear of the clipboard drawn before
    // it. The back is filled before the front, so the front covers it.
    c.Erase(Grow(Union(back, front), 1.5f));
    c.Fill(back, AmberDeep);
    c.Fill(front, Amber);
}

// ---- Toolbar pictures ----

void DrawOpen(Canvas& c)
{
    c.Fill(Outline(Box(4, 8, 24, 28, 2.5f), 2), Ink);
    const Shape arrow = Union(Stroke({{11, 21}, {23, 9}}, 2.6f), Polygon({{28, 4}, {28, 15.5f}, {16.5f, 4}}));
    // The 2-unit gap that Stamp clears cuts the box outline where the arrow leaves the box at its
    // top right.
    c.Stamp(arrow, Blue, 2);
}

void DrawSelectAll(Canvas& c)
{
    for (float y : {8.f, 16.f, 24.f}) {
        c.Fill(Stroke({{3.5f, y}, {6.5f, y + 3}, {12, y - 3}}, 2.4f), Green);
        c.Fill(Box(15, y - 1.5f, 29, y + 1.5f, 1), Ink);
    }
}

void DrawRemoveSelected(Canvas& c)
{
    c.Fill(Box(3, 4, 23, 8, 1), Dim);
    c.Fill(Box(2, 12, 24, 20, 2), Blue);
    c.Fill(Box(5, 15, 17, 17), Ink);
    c.Fill(Box(3, 24, 23, 28, 1), Dim);
    RemoveBadge(c, 24, 16);
}

void DrawRemoveMissing(Canvas& c)
{
    c.Fill(Dashes({{5, 3}, {19, 3}, {26, 10}, {26, 29}, {5, 29}}, 2, 3, 2.2f), Ink);
    // Arc angles run clockwise from straight up, so -70 to 150 degrees draws the hook of the
    // question mark. The stroke on the next line bends it down into the stem.
    c.Fill(Stroke(Arc(15, 12.5f, 3.8f, -70, 150, 24), 2.6f), Amber);
    c.Fill(Stroke({{16.9f, 15.8f}, {15, 17.5f}, {15, 19}}, 2.6f), Amber);
    c.Fill(Circle(15, 23.5f, 1.6f), Amber);
    RemoveBadge(c, 24, 24);
}

void DrawCut(Canvas& c)
{
    c.Fill(Stroke({{10.5f, 20}, {21.5f, 3}}, 2.6f), Ink);
    // The second blade is stamped, so a 1.2-unit gap separates it from the first blade where they
    // cross. The erased dot marks the pivot.
    c.Stamp(Stroke({{21.5f, 20}, {10.5f, 3}}, 2.6f), Ink, 1.2f);
    c.Erase(Circle(16, 11.5f, 0.9f));
    c.Fill(Outline(Circle(9, 24.5f, 5), 2.4f), Blue);
    c.Fill(Outline(Circle(23, 24.5f, 5), 2.4f), Blue);
}

void DrawPaste(Canvas& c)
{
    Clipboard(c);
    const Shape sheet = SheetShape(13, 12, 29, 31, 5);
    // The clipboard's outline and clip are cleared around the sheet before it is drawn, so the
    // sheet reads as lying on top.
    c.Erase(Grow(sheet, 1.5f));
    Sheet(c, 13, 12, 29, 31, 5);
    c.Fill(Box(16, 20, 26, 22), Dim);
    c.Fill(Box(16, 25, 26, 27), Dim);
}

void DrawPasteFiles(Canvas& c)
{
    Clipboard(c);
    Folder(c, 12, 14, 30, 29);
}

void DrawContextMenu(Canvas& c)
{
    const Shape panel = Box(9, 7, 30, 30, 2);
    c.Fill(panel, Paper);
    c.Fill(Outline(panel, 2), Ink);
    c.Fill(Box(13, 11.5f, 26, 13.5f), Dim);
    c.Fill(Box(11, 16, 28, 21, 1), Blue);
    c.Fill(Box(13, 24.5f, 26, 26.5f), Dim);
    const Shape pointer =
        Polygon({{3, 2}, {3, 18}, {7, 14.5f}, {9.8f, 20.5f}, {12.2f, 19.4f}, {9.5f, 13.5f}, {14.5f, 13.5f}});
    c.Stamp(pointer, Ink, 1.5f);
}

void DrawFileMenu(Canvas& c)
{
    Sheet(c, 4, 2, 22, 28, 6);
    for (float y : {10.f, 15.f, 20.f}) {
        c.Fill(Circle(8.5f, y, 1.3f), Dim);
        c.Fill(Box(11, y - 1, 17, y + 1), Dim);
    }
    const Shape disk = Polygon({{15, 15}, {27, 15}, {30, 18}, {30, 30}, {15, 30}});
    c.Erase(Grow(disk, 1.5f));
    c.Fill(disk, Blue);
    // A notch cleared from the top of the blue disk and partly refilled gives the disk its
    // shutter. The Ink box below is its label.
    c.Erase(Box(18, 15, 25, 20));
    c.Fill(Box(22, 16, 24, 19), Blue);
    c.Fill(Box(18, 23, 27, 30), Ink);
}

void DrawQuit(Canvas& c)
{
    // The ring runs from 38 to 322 degrees, which leaves a 76-degree opening at the top for the
    // upright stroke drawn next.
    c.Fill(Stroke(Arc(16, 17.5f, 10.5f, 38, 322), 3), Red);
    c.Fill(Stroke({{16, 4}, {16, 16}}, 3), Red);
}

void DrawStayOnTop(Canvas& c)
{
    // Drawn upright, then leaned over like a pin pressed in at an angle.
    Shape pin = Union(Box(10, 2, 22, 6.5f, 2), Polygon({{12.5f, 6}, {19.5f, 6}, {20.5f, 16}, {11.5f, 16}}));
    pin = Union(pin, Box(7.5f, 15.5f, 24.5f, 19.5f, 2));
    const Shape needle = Stroke({{16, 19}, {16, 30}}, 2.2f);
    // Both parts are turned 40 degrees about the grid's centre (16,16). The needle is filled first
    // so the pin covers its top end.
    c.Fill(Turn(needle, 16, 16, 40), Ink);
    c.Fill(Turn(pin, 16, 16, 40), Red);
}

void DrawOpenFolder(Canvas& c)
{
    const Shape back = Polygon({{3, 9}, {10, 9}, {12.5f, 11.5f}, {25, 11.5f}, {25, 28}, {3, 28}});
    c.Fill(back, AmberDeep);
    const Shape arrow = Union(Stroke({{19, 7.5f}, {19, 20}}, 3), Polygon({{12.5f, 10}, {25.5f, 10}, {19, 2.5f}}));
    c.Stamp(arrow, Green, 1.5f);
    const Shape front = Polygon({{7.5f, 17}, {30.5f, 17}, {26, 28}, {3, 28}});
    // The arrow is stamped over the back and the front is stamped over the arrow, so the arrow
    // appears to rise out of the folder.
    c.Stamp(front, Amber, 1.5f);
}

void DrawRemoveDuplicates(Canvas& c)
{
    Sheet(c, 3, 2, 19, 22, 5);
    const Shape front = SheetShape(10, 9, 26, 30, 5);
    c.Erase(Grow(front, 1.5f));
    Sheet(c, 10, 9, 26, 30, 5);
    c.Fill(Box(13, 17, 21, 19), Dim);
    c.Fill(Box(13, 22, 19, 24), Dim);
    RemoveBadge(c, 24, 24);
}

using Drawing = void (*)(Canvas&);
// Entry i is the drawing for ToolbarPicture number i, so this order must follow those constants.
constexpr std::array<Drawing, ToolbarPicture::Count> ToolbarDrawings{
    DrawOpen,      DrawSelectAll,  DrawRemoveSelected,  DrawRemoveMissing, DrawCut,
    DrawPaste,     DrawPasteFiles, DrawContextMenu,     DrawFileMenu,      DrawQuit,
    DrawStayOnTop, DrawOpenFolder, DrawRemoveDuplicates};

// ---- The tray drawing: books on a shelf (16-unit grid) ----

struct ShelfColours {
    Rgb deep, base, light;
};

// Indexed by TrayPicture number. Each row holds the deep, base and light shades of one colour.
constexpr std::array<ShelfColours, TrayPicture::Count> TrayColours{{
    {{24, 118, 178}, {64, 170, 232}, {150, 214, 250}},  // sky blue
    {{22, 118, 72}, {46, 170, 104}, {132, 220, 168}},   // sea green
    {{156, 24, 148}, {218, 58, 208}, {244, 150, 238}},  // magenta
    {{112, 46, 178}, {160, 96, 236}, {210, 170, 252}},  // violet
}};

void DrawShelf(Canvas& c, const ShelfColours& k)
{
    // Gaps between the books and one book leaning over keep the shelf from reading as a chart.
    c.Fill(Box(1, 3, 4, 13), k.base);
    c.Fill(Box(1, 5, 4, 6), k.light);
    c.Fill(Box(1, 10, 4, 11), k.light);
    c.Fill(Box(5, 5, 7, 13), k.light);
    c.Fill(Box(5, 7, 7, 8), k.deep);
    c.Fill(Box(8, 2, 11, 13), k.deep);
    c.Fill(Box(8, 4, 11, 5), k.light);
    c.Fill(Box(8, 10, 11, 11), k.light);
    // The leaning book is turned 14 degrees about its bottom-left corner (12,13), so it rests on
    // the shelf.
    c.Fill(Turn(Box(12, 5, 14, 13), 12, 13, 14), k.base);
    // The shelf board is drawn last, across the whole width, covering the books' feet.
    c.Fill(Box(0, 13, 16, 15), k.deep);
}

}  // namespace

std::vector<uint32_t> ToolbarPixels(int picture, int size)
{
    // The scale is size / 32 pixels per unit: a 24-pixel button gets 0.75 pixels per unit.
    Canvas c(size, 32);
    ToolbarDrawings[picture](c);
    return c.Pixels(false);
}

std::vector<uint32_t> TrayPixels(int picture, int size, bool premultiplied)
{
    if (picture < 0 || picture >= TrayPicture::Count)
        picture = 0;
    // On the 16-unit grid a 32-pixel icon gets 2 pixels per unit.
    Canvas c(size, 16);
    DrawShelf(c, TrayColours[picture]);
    return c.Pixels(premultiplied);
}

}  // namespace nesk
