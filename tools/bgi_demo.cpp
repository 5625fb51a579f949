// Draws a picture in the layout of the program's plots (frame, panel, grid, a few
// curves with legends and dashed leaders, title, labels and the bottom line) and
// writes it as a PNG, to look at the graphics layer's output without the program.
//   bgi_demo [--bw | --glyphs] OUT.png [DATA_DIR]
//   bgi_demo --show [DATA_DIR]
// DATA_DIR holds egavga.bgi and alem.chr; by default the folder above this program's.
// --bw draws the black-and-white variant, with source-data lines at the bottom;
// --glyphs the font's whole glyph table at character size 10. --show puts the picture
// on the display the graph screen would use (TOLV_GRAPHICS chooses), with the plots'
// keys: F5 black and white, F6 colour, Enter ends.
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>

#include "draw/driver_file.h"
#include "draw/font_registry.h"
#include "draw/graphics.h"
#include "draw/key_codes.h"
#include "draw/png_writer.h"
#include "show/graph_screen.h"
#include "text/cp866.h"
#include "text/literal.h"

using namespace tolv::draw;
using namespace tolv::show;
using namespace tolv::text::literals;

namespace {

void drawFrame(Graphics& g, bool colour) {
    g.setFillStyle(FillStyle::solid, 15);
    g.bar(51, 10, 52, 279);
    g.bar(51, 278, 600, 279);
    if (colour) {
        g.setFillStyle(FillStyle::solid, 8);
        g.bar(53, 35, 550, 277);
    }
    g.setColor(15);
    for (double c = 54.545; c < 275.454; c += 24.545) {
        const int y = static_cast<int>(c) - 20;
        g.line(51, y, 550, y);
    }
    for (int c = 120; c <= 570; c += 50) g.line(c - 20, 34, c - 20, 279);
}

void drawPicture(Graphics& g, int font, bool colour) {
    g.clearDevice();
    g.setColor(colour ? 2 : 15);
    g.setTextStyle(font, TextDirection::horizontal, 0);
    g.setUserCharSize(12, 7, 6, 5);
    g.moveTo(90, 5);
    g.outText("Энергетические характеристики  КПД=f(I)"_866);
    g.setTextStyle(font, TextDirection::horizontal, 5);
    drawFrame(g, colour);
    g.setColor(15);
    g.outTextXY(30, 30, "1.00"_866);
    g.outTextXY(30, 270, "0.00"_866);
    g.outTextXY(20, 5, "КПД"_866);
    g.outTextXY(30, 280, "0.00000"_866);
    g.outTextXY(520, 280, "200.000"_866);
    const std::uint8_t curveColours[] = {12, 13, 1, 10, 7};
    const char* legends[] = {"30.00гр", "45.00гр", "60.00гр", "75.00гр", "90.00гр"};
    for (int k = 1; k <= 5; ++k) {
        const std::uint8_t c = colour ? curveColours[k - 1] : 15;
        g.setColor(c);
        for (int i = 0; i < 50; ++i) {
            const double current = 4.0 * i + 2;
            const double eff = (0.95 - 0.12 * k) * (1 - std::exp(-current / 12.0));
            const int x = static_cast<int>(std::lround(52 + 498 * current / 200));
            const int y = static_cast<int>(std::lround(278 - eff * 243.455));
            if (i == 0)
                g.moveTo(x, y);
            else
                g.lineTo(x, y);
        }
        const int legendY = 100 + 24 * k;
        g.setLineStyle(LineStyle::userPattern, 0xE0E0);
        g.lineTo(561, legendY + 4);
        g.setLineStyle(LineStyle::solid);
        g.outTextXY(560, legendY, tolv::text::utf8ToCp866(legends[k - 1]));
    }
    if (colour) {
        g.setColor(4);
        g.outTextXY(10, 330, "F5-ч/б режим , F6 - цветной режим , ENTER - продолжение ."_866);
        g.outTextXY(100, 310, "\"+\" и \"-\" - изменение масштаба по оси Ox"_866);
    } else {
        g.setUserCharSize(12, 10, 6, 5);
        g.setColor(15);
        const char* lines[] = {
            "Схема трёхфазная мостовая",
            "Трансформатор:U1=220.0 В,Pxx=250.0 Вт,Xa=0.05 Ом,Kт=1.00,Ra=0.01 Ом",
            "Вентили:U0=1.00 В,Rт=0.01 Ом,б=0.100 гр     Реактор:Lp=0.01 Гн,Rp=0.01 Ом",
            "Нагрузка:Lя=0.01 Гн,Rя=0.50 Ом,Iу=100.00 А,Kп=2.000",
            "Система управления:Uсм=-10.0000 В,Uоп max=10.0000 В, пилообразное опорное напряжени",
        };
        for (int i = 0; i < 5; ++i)
            g.outTextXY(10, 290 + 10 * i, tolv::text::utf8ToCp866(lines[i]));
    }
}

// Every glyph of the font, 16 to a row, large enough to judge the shapes.
void drawGlyphTable(Graphics& g, int font) {
    g.clearDevice();
    g.setColor(15);
    g.setTextStyle(font, TextDirection::horizontal, 10);
    int row = 0;
    for (int first = 0x20; first < 0x100; first += 16) {
        bool any = false;
        for (int c = first; c < first + 16; ++c) {
            const auto* glyph = g.fonts().font(font)->glyph(static_cast<unsigned char>(c));
            if (glyph == nullptr || (c >= 0xB0 && c < 0xE0)) continue;
            any = true;
            g.outTextXY(5 + 39 * (c - first), 2 + 25 * row, std::string(1, static_cast<char>(c)));
        }
        if (any) ++row;
    }
}

// The plots' key loop on the chosen display: F5 black and white, F6 colour, Enter ends.
int showInteractively(const std::filesystem::path& dataDir, const FontRegistry& fonts, int font) {
    auto opened = GraphScreen::open(dataDir, fonts);
    if (!opened) {
        std::cerr << "bgi_demo: " << opened.why() << "\n";
        return 1;
    }
    GraphScreen& screen = **opened;
    bool colour = true;
    for (;;) {
        drawPicture(screen.graphics(), font, colour);
        screen.show();
        screen.discardKeys();
        int code;
        do {
            code = screen.readKey();
            if (code == key::extended) code = screen.readKey();
        } while (code != key::f5 && code != key::f6 && code != key::enter);
        if (code == key::enter) return 0;
        colour = code == key::f6;
    }
}

} // namespace

int main(int argc, char** argv) {
    bool colour = true, glyphTable = false, interactive = false;
    int arg = 1;
    if (arg < argc && std::string(argv[arg]) == "--show") interactive = true, ++arg;
    if (arg < argc && std::string(argv[arg]) == "--bw")
        colour = false, ++arg;
    else if (arg < argc && std::string(argv[arg]) == "--glyphs")
        glyphTable = true, ++arg;
    if (arg >= argc && !interactive) {
        std::cerr << "usage: bgi_demo [--bw | --glyphs] OUT.png [DATA_DIR] | --show [DATA_DIR]\n";
        return 2;
    }
    const std::filesystem::path out = interactive ? "" : argv[arg++];
    std::filesystem::path dataDir =
        arg < argc ? std::filesystem::path(argv[arg])
                   : std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
    auto driver = DriverFile::find(dataDir);
    if (!driver) {
        std::cerr << "bgi_demo: " << driver.why() << "\n";
        return 1;
    }
    FontRegistry fonts;
    auto registration = fonts.registerFile(dataDir / "alem.chr");
    if (!registration.ok()) {
        std::cerr << "bgi_demo: " << registration.why() << "\n";
        return 1;
    }
    if (interactive) return showInteractively(dataDir, fonts, *registration);
    Canvas canvas;
    Graphics g(canvas, fonts);
    if (glyphTable)
        drawGlyphTable(g, *registration);
    else
        drawPicture(g, *registration, colour);
    if (auto written = PngWriter::write(out, canvas, driver->palette()); !written) {
        std::cerr << "bgi_demo: " << written.why() << "\n";
        return 1;
    }
    return 0;
}
