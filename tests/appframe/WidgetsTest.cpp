/*
 * Checks the text and geometry of the captioned bevel and the way the focus highlighter recolours
 * edits. The bevel is judged by the label and line it lays out after a caption or size change. The
 * highlighter is driven directly through DoFocusColor, without real focus events, and restores the
 * previously painted control on the next call.
 */
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_Bevel.h"
#include "appframe/ui/ac_FocusHighLighter.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(Bevel, CaptionIsTrimmedAndShownWithOneBlankOnEachSide)
{
    TacBevel bevel;
    EXPECT_EQ(bevel.Caption(), QStringLiteral("acBevel1"));
    bevel.SetCaption(QStringLiteral("  Údaje o firmě "));
    EXPECT_EQ(bevel.Caption(), QStringLiteral("Údaje o firmě"));
    EXPECT_EQ(bevel.CaptionLabel()->text(), QStringLiteral(" Údaje o firmě "));
    EXPECT_EQ(bevel.height(), bevel.CaptionLabel()->height() + 2 * TacBevel::Margin);
}

TEST(Bevel, LineFillsTheRestOfTheWidthOrVanishes)
{
    QWidget window;
    TacBevel bevel(&window);
    bevel.SetCaption(QStringLiteral("Adresa"));
    const int captionWidth = bevel.CaptionLabel()->width();
    bevel.resize(captionWidth + 100, bevel.height());
    // isVisible is false for a child of a hidden window, so the window must be shown before the
    // line is checked.
    window.show();
    EXPECT_TRUE(bevel.Line()->isVisible());
    EXPECT_EQ(bevel.Line()->x(), captionWidth + 2 * TacBevel::Margin);
    EXPECT_EQ(bevel.Line()->y(), bevel.height() / 2);
    // The line starts after the label and two margins, and a third margin stays free at the right.
    EXPECT_EQ(bevel.Line()->width(), 100 - 3 * TacBevel::Margin);

    bevel.resize(captionWidth / 2, bevel.height());
    EXPECT_FALSE(bevel.Line()->isVisible());
    bevel.setEnabled(false);
    EXPECT_FALSE(bevel.CaptionLabel()->isEnabled());
}

TEST(FocusHighLighter, PaintsOnlyWindowAndRequiredColouredEditsAndRestoresThem)
{
    QWidget window;
    auto* plain = new QLineEdit(&window);
    auto* required = new QLineEdit(&window);
    auto* custom = new QLineEdit(&window);
    auto* button = new QPushButton(&window);
    TFocusHighLighter::SetControlColor(required, clRequiredColor);
    TFocusHighLighter::SetControlColor(custom, QColor(10, 20, 30));
    const QColor window_ = TFocusHighLighter::ControlColor(plain);

    TFocusHighLighter highlighter;
    const QColor highlight = highlighter.HighlightColor();
    // With equal colours the checks below could not tell a painted edit from a plain one.
    ASSERT_NE(highlight, window_);

    highlighter.DoFocusColor(plain);
    EXPECT_EQ(TFocusHighLighter::ControlColor(plain), highlight);
    highlighter.DoFocusColor(required);
    EXPECT_EQ(TFocusHighLighter::ControlColor(plain), window_);
    EXPECT_EQ(TFocusHighLighter::ControlColor(required), highlight);
    highlighter.DoFocusColor(custom);
    EXPECT_EQ(TFocusHighLighter::ControlColor(required), clRequiredColor);
    // An edit with a colour of its own is left alone, yet the call still restores the edit painted
    // before it.
    EXPECT_EQ(TFocusHighLighter::ControlColor(custom), QColor(10, 20, 30));
    EXPECT_EQ(highlighter.HighlightedControl(), nullptr);
    highlighter.DoFocusColor(button);
    EXPECT_EQ(highlighter.HighlightedControl(), nullptr);

    // A highlighted control that is gone is simply forgotten.
    highlighter.DoFocusColor(plain);
    // The highlighter must drop its reference here, or the next call would restore the colour of a
    // destroyed widget.
    delete plain;
    EXPECT_EQ(highlighter.HighlightedControl(), nullptr);
    highlighter.DoFocusColor(required);
    EXPECT_EQ(TFocusHighLighter::ControlColor(required), highlight);
}
