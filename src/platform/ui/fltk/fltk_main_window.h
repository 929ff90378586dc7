#pragma once
// The FLTK widget of the main window (private to this folder).

#include <FL/Fl_Double_Window.H>

namespace ui::fltk {

class MainWindowWidget : public Fl_Double_Window {
public:
    MainWindowWidget(int x, int y, int width, int height, const char* title);

    // The window paints itself through the procedure, then its controls on top.
    void draw() override;
    // Moves by the window manager reach the record here.
    void resize(int x, int y, int width, int height) override;
};

}  // namespace ui::fltk
