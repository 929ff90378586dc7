/*
 * Renders a text with FLTK into an image surface that is never shown and copies the result into
 * packed RGB rows. The text is measured first, because the surface needs its size up front; then
 * the background and the text are drawn and the image is read back. TextPixels::at looks pixels up
 * in that copy, so a result of width 0 has none to ask for.
 */
#include "platform/ui/fltk/text_pixels.h"

#include "platform/ui/fltk/fltk_canvas.h"
#include "platform/ui/fltk/fltk_state.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <memory>
#include <string>

namespace ui::fltk {

Colour TextPixels::at(int x, int y) const
{
    // With a width of 10, pixel (2, 1) starts at byte (1 * 10 + 2) * 3 = 36. The caller keeps x
    // and y inside the box.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return ui::rgb(rgb[i], rgb[i + 1], rgb[i + 2]);
}

TextPixels drawTextOffScreen(std::string_view utf8, Colour colour, Colour background)
{
    TextPixels out;
    fl_open_display();
    if (fl_display == nullptr) {
        return out;
    }
    const std::string text(utf8);
    const int n = static_cast<int>(text.size());
    // The measure needs a current drawing surface: the display's.
    fl_font(FL_HELVETICA, defaultFontPixels);
    // Rounds to the nearest pixel: 41.5 becomes 42, 41.4 becomes 41.
    const int w = static_cast<int>(fl_width(text.c_str(), n) + 0.5);
    const int h = fl_height();
    if (w <= 0 || h <= 0) {
        return out;
    }
    Fl_Image_Surface surface(w, h);
    surface.set_current();
    fl_rectf(0, 0, w, h, toFlColour(background));
    // As the canvas draws it (fltk_canvas.cpp): the font, then the text from its baseline.
    fl_font(FL_HELVETICA, defaultFontPixels);
    fl_color(toFlColour(colour));
    fl_draw(text.c_str(), n, 0, fl_height() - fl_descent());
    const std::unique_ptr<Fl_RGB_Image> image(surface.image());
    // Makes the display current again, so that later drawing and measuring do not go to the
    // surface.
    Fl_Display_Device::display_device()->set_current();
    if (!image || image->w() != w || image->h() != h || image->d() < 3) {
        return out;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(image->data()[0]);
    const int depth = image->d();
    // A line size of 0 means that the rows follow each other without padding.
    const int lineBytes = image->ld() > 0 ? image->ld() : w * depth;
    out.width = w;
    out.height = h;
    out.rgb.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Steps by the image's own depth but keeps three bytes, which drops a fourth channel.
            const unsigned char* p = data + y * lineBytes + x * depth;
            out.rgb.insert(out.rgb.end(), p, p + 3);
        }
    }
    return out;
}

}  // namespace ui::fltk
