// Every button in a row on the control strip's background, saved for a look by eye.
#include "ui/skin/SkinPicture.h"
#include "ui/skin/SkinnedButton.h"
#include "ui/skin/SkinnedSlider.h"

#include "SkinImages.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Paints the control strip's background picture stretched to the widget's size at its pixel ratio,
// so it follows the size adjustSize gives.
class Strip : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).drawPixmap(0, 0, SkinPicture("Bottom", size(), devicePixelRatioF()));
    }
};

TEST(DemoStrip, EveryButtonInARow)
{
    const char* buttons[] = {"play",      "pause",    "prev",      "next",       "shuffle",   "shuffleOn",
                             "repeat",    "repeatOn", "equalizer", "brightness", "openFile",  "hq",
                             "hqOn",      "highVol",  "highVolOn", "toTv",       "toTvOn",    "volume",
                             "volumeOff", "fullScrn", "minimize",  "plopenfile", "pladdlist", "plsave"};
    Strip strip;
    // The layouts and the widgets added to them belong to the strip, so they are destroyed with
    // it.
    auto* column = new QVBoxLayout(&strip);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    column->addLayout(row);
    // Pointers kept to check each button alone after the whole strip is painted.
    std::vector<SkinnedButton*> made;
    for (const char* element : buttons) {
        made.push_back(new SkinnedButton(element));
        row->addWidget(made.back());
    }
    auto* slider = new SkinnedSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setValue(40);
    column->addWidget(slider);
    // Sizes the strip to its contents before it is painted.
    strip.adjustSize();

    const QImage image = Painted(strip);
    // The whole strip is saved as a picture file; the save itself must succeed.
    EXPECT_TRUE(image.save(ORBISK_SKIN_DEMO_PNG));
    for (SkinnedButton* button : made) {
        SCOPED_TRACE(button->element().toStdString());
        // Each button must show something when painted alone at the size the layout gave it.
        EXPECT_TRUE(HasVisiblePixel(Painted(*button)));
    }
}

}  // namespace
