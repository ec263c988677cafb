// The form base and controls of our widget layer. Needs an X display.
#include "ui/UiTest.hpp"
#include "widgets/Buttons.hpp"
#include "widgets/CairoImage.hpp"
#include "widgets/Form.hpp"
#include "widgets/Labels.hpp"
#include "widgets/Shape.hpp"

#include <glibmm/main.h>
#include <optional>

namespace {

// Tests the widget layer through real windows: modal showing and closing of forms, Escape, font
// heights, image conversion, and the painting and mouse reports of a shape. The probe form counts
// its hooks and Cancel clicks, so a test can tell which path closed it. Most form tests run it
// through ModalEnds, which pairs ShowModal with a step that should bring it to an end. The shape
// tests share a fixture that builds and shows a fresh form before each test.
class TProbeForm : public TForm {
  public:
    TProbeForm() : TForm("frmProbe", "Probe", 200, 100, TBorder::Fixed), btnCancel("Cancel") {
        Place(btnCancel, 10, 10, 80, 30);
        btnCancel.signal_clicked().connect([this] {
            ++cancelClicks;
            Close();
        });
        // A virtual call made in a constructor reaches this class's own override, and creates has
        // already been set to 0 by then, so the count is 1 once the form is built.
        FormCreate();
    }
    TButton btnCancel;
    int creates = 0;
    int shows = 0;
    int cancelClicks = 0;
    bool closeOnShow = false;

  protected:
    void FormCreate() override { ++creates; }
    void FormShow() override {
        ++shows;
        if (closeOnShow) {
            Close();
        }
    }
};

// Hands LoopEnds the modal show and fn, the step that should close the form. Tests expect true; fn
// may do nothing when the form closes itself.
bool ModalEnds(TForm& form, std::function<void()> fn) {
    return uitest::LoopEnds(
        form, [&] { form.ShowModal(); }, fn);
}

TEST(FormTest, ModalShowEndsWhenTheFormHides) {
    UITEST_NEED_DISPLAY();
    TProbeForm form;
    EXPECT_EQ(form.creates, 1);
    EXPECT_TRUE(ModalEnds(form, [&] { form.Close(); }));
    EXPECT_EQ(form.shows, 1);
    EXPECT_FALSE(form.get_visible());
    EXPECT_FALSE(form.get_modal());
    // The window survives closing and shows again with its state.
    EXPECT_TRUE(ModalEnds(form, [&] { form.Close(); }));
    EXPECT_EQ(form.shows, 2);
}

TEST(FormTest, ModalShowOfAFormThatClosesWhileShowingReturns) {
    UITEST_NEED_DISPLAY();
    TProbeForm form;
    form.closeOnShow = true;
    // The step is empty, so only the Close() inside FormShow can end the modal show, at a moment
    // when ShowModal is still bringing the window up.
    EXPECT_TRUE(ModalEnds(form, [] {}));
}

TEST(FormTest, EscapeClicksTheCancelButtonOnlyWithoutModifiers) {
    UITEST_NEED_DISPLAY();
    TProbeForm form;
    form.SetCancelButton(form.btnCancel);
    // The order matters: both presses with a modifier must leave the count at 0 while the form is
    // still open, since the plain Escape clicks btnCancel, whose handler closes the form and ends
    // the modal show.
    EXPECT_TRUE(ModalEnds(form, [&] {
        uitest::SendKey(form, GDK_Escape, GDK_CONTROL_MASK);
        uitest::SendKey(form, GDK_Escape, GDK_MOD1_MASK);
        EXPECT_EQ(form.cancelClicks, 0);
        uitest::SendKey(form, GDK_Escape);
    }));
    EXPECT_EQ(form.cancelClicks, 1);

    // This form has a btnCancel as well but never names it with SetCancelButton, so Escape must
    // neither click it nor hide the window.
    TProbeForm noCancel;
    uitest::ShowAndWait(noCancel);
    uitest::SendKey(noCancel, GDK_Escape);
    EXPECT_TRUE(noCancel.get_visible());
    EXPECT_EQ(noCancel.cancelClicks, 0);
}

TEST(FormTest, CloseControlHidesInsteadOfDestroying) {
    UITEST_NEED_DISPLAY();
    TProbeForm form;
    EXPECT_TRUE(ModalEnds(form, [&] { uitest::SendDelete(form); }));
    EXPECT_FALSE(form.get_visible());
    // Closing from the window frame hides the form without going through the Cancel button.
    EXPECT_EQ(form.cancelClicks, 0);
}

TEST(FormTest, FontHeightsAreCellOrCharacterPixels) {
    UITEST_NEED_DISPLAY();
    TForm form("frmFonts", "Fonts", 300, 200, TBorder::Fixed);
    struct TCase {
        int height;
        TLabel label{"Xg"};
    };
    // A positive height is that of the whole cell, ascent plus descent; a negative one is the
    // character size itself. So -13 must give a font size of exactly 13 * PANGO_SCALE, while 24 is
    // checked by measuring the font, to within a pixel.
    TCase cases[] = {{12}, {16}, {24}, {-13}};
    int top = 0;
    for (TCase& c : cases) {
        SetFontHeight(c.label, c.height);
        form.Place(c.label, 0, top, 100, 40);
        // Labels 40 high at steps of 45 do not overlap, and the last one ends at 175, inside the
        // form's 200.
        top += 45;
    }
    uitest::ShowAndWait(form);
    for (TCase& c : cases) {
        const Pango::FontDescription font = c.label.get_style()->get_font();
        EXPECT_TRUE(font.get_size_is_absolute()) << c.height;
        if (c.height < 0) {
            EXPECT_EQ(font.get_size(), -c.height * PANGO_SCALE);
        } else {
            Pango::FontMetrics metrics = c.label.get_pango_context()->get_metrics(font);
            const double cell = double(metrics.get_ascent() + metrics.get_descent()) / PANGO_SCALE;
            EXPECT_NEAR(cell, c.height, 1.0) << c.height;
        }
    }
}

// The cell height is worked out without asking Pango for metrics at the large reference size;
// the size it arrives at must be the one that measuring there gives, or text would change height.
TEST(FormTest, FontHeightMatchesPangoMeasuringAtTheReferenceSize) {
    UITEST_NEED_DISPLAY();
    for (const char* family : {"", "Serif 11", "Monospace 8", "Sans Bold 13"}) {
        for (int height : {8, 16, 19}) {
            TLabel label("Xg");
            if (*family)
                label.modify_font(Pango::FontDescription(family));
            // The reference font is taken and measured before SetFontHeight, which changes the
            // label's font.
            Pango::FontDescription reference = label.get_style()->get_font();
            reference.set_absolute_size(1000 * PANGO_SCALE);
            Pango::FontMetrics metrics = label.get_pango_context()->get_metrics(reference);
            const double cell = double(metrics.get_ascent() + metrics.get_descent()) / PANGO_SCALE;
            SetFontHeight(label, height);
            // Scales the reference size by the wanted height over the measured cell. If 1000
            // pixels gave a cell of 1250, height 16 would need 12.8 pixels, or 13107.2 Pango
            // units, cut to 13107. The comparison is exact, so the rounding must agree as well.
            EXPECT_EQ(label.get_modifier_style()->get_font().get_size(),
                      int(height * 1000 / cell * PANGO_SCALE))
                << "'" << family << "' at " << height;
        }
    }
}

TEST(FormTest, ButtonCaptionsTakeTheFont) {
    UITEST_NEED_DISPLAY();
    TForm form("frmFonts", "Fonts", 300, 200, TBorder::Fixed);
    TBitBtn button("Save");
    SetFontHeight(button, -20);
    form.Place(button, 0, 0, 100, 40);
    uitest::ShowAndWait(form);
    Gtk::Widget* caption = nullptr;
    // A std::function, so that the lambda can call itself for nested containers.
    std::function<void(Gtk::Widget&)> find = [&](Gtk::Widget& w) {
        if (dynamic_cast<Gtk::Label*>(&w)) {
            caption = &w;
        } else if (auto* c = dynamic_cast<Gtk::Container*>(&w)) {
            for (Gtk::Widget* child : c->get_children()) {
                find(*child);
            }
        }
    };
    find(button);
    ASSERT_NE(caption, nullptr);
    // Reads the style of the inner label, not the button's, as the label is what draws the text.
    EXPECT_EQ(caption->get_style()->get_font().get_size(), 20 * PANGO_SCALE);
}

TEST(ImageConversionTest, CairoGetsPremultipliedWordsAndPixbufStraightBytes) {
    UITEST_NEED_DISPLAY(); // the pixbuf wrappers need the toolkit
    TImage image(3, 1);
    image.At(0, 0) = {50, 100, 200, 255}; // blue, green, red, alpha
    image.At(1, 0) = {50, 100, 200, 128};
    image.At(2, 0) = {50, 100, 200, 0};
    auto surface = ImageToSurface(image);
    const auto* words = reinterpret_cast<const std::uint32_t*>(surface->get_data());
    EXPECT_EQ(words[0], 0xFFC86432u);
    // Each colour is multiplied by alpha / 255: at alpha 128, blue 50 becomes 25 (0x19), green 100
    // becomes 50 (0x32) and red 200 becomes 100 (0x64). The word holds alpha, red, green and blue
    // from the top byte down.
    EXPECT_EQ(words[1], 0x80643219u);
    EXPECT_EQ(words[2], 0x00000000u);
    // The round trip must keep even the colours of the fully transparent pixel, which
    // premultiplying would turn to 0.
    EXPECT_EQ(PixbufToImage(ImageToPixbuf(image)).pixels, image.pixels);
}

class ShapeTest : public ::testing::Test {
  protected:
    struct TShapeForm : TForm {
        TShapeForm() : TForm("frmShape", "Shape", 60, 60, TBorder::Fixed) {
            Place(shape, 10, 20, 30, 20);
            shape.SetBrushColor(10, 20, 30);
        }
        TShape shape;
    };
    void SetUp() override {
        UITEST_NEED_DISPLAY(); // widgets exist only after this
        form.emplace();
        uitest::ShowAndWait(*form);
    }
    // Optional, so that the fixture can be constructed before SetUp has asked for a display.
    std::optional<TShapeForm> form;
};

TEST_F(ShapeTest, PaintHandlerDrawsOnTheFilledOutlinedPanel) {
    TImage seen;
    form->shape.OnPaint = [&](TImage& canvas) {
        // The copy is taken before the handler draws, so seen holds only the panel's own outline
        // and fill; the red pixel is looked for on the screen afterwards.
        seen = canvas;
        canvas.At(5, 5) = {0, 0, 255, 255};
    };
    form->shape.Invalidate();
    uitest::Drain();
    ASSERT_EQ(seen.width, 30);
    ASSERT_EQ(seen.height, 20);
    // SetBrushColor takes red, green, blue, but a pixel lists blue first, so (10, 20, 30) reads
    // back as {30, 20, 10, 255}.
    const TBGRAPixel black{0, 0, 0, 255}, fill{30, 20, 10, 255};
    EXPECT_EQ(seen.At(0, 0), black);
    EXPECT_EQ(seen.At(29, 19), black);
    EXPECT_EQ(seen.At(15, 0), black);
    // (1, 1) and (28, 18) lie just inside opposite corners of the 30 x 20 panel, which pins the
    // outline to a width of one pixel.
    EXPECT_EQ(seen.At(1, 1), fill);
    EXPECT_EQ(seen.At(28, 18), fill);
    const TImage shown = uitest::ScreenPixels(form->shape);
    EXPECT_EQ(shown.At(5, 5), (TBGRAPixel{0, 0, 255, 255}));
    EXPECT_EQ(shown.At(6, 6), fill);
}

TEST_F(ShapeTest, MouseReleaseReportsButtonAndPositionTruncatedTowardZero) {
    struct TCase {
        guint button;
        double x, y;
        int expectX, expectY;
    };
    // Negative values tell truncation from rounding down: -5.7 gives -5, not -6. Positions outside
    // the 30 x 20 shape are reported as they are, not clamped.
    const TCase cases[] = {{1, 3.9, 4.2, 3, 4}, {3, -5.7, -0.5, -5, 0}, {2, 130.5, 70.9, 130, 70}};
    for (const TCase& c : cases) {
        // The starting values match no expected result, so a handler that is not called fails the
        // checks.
        int button = 0, x = 99, y = 99;
        form->shape.OnMouseUp = [&](int b, int px, int py) {
            button = b;
            x = px;
            y = py;
        };
        uitest::SendButtonRelease(form->shape, c.button, c.x, c.y);
        EXPECT_EQ(button, static_cast<int>(c.button));
        EXPECT_EQ(x, c.expectX);
        EXPECT_EQ(y, c.expectY);
    }
}

} // namespace
