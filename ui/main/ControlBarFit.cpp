/*
 * Hides the least important controls of a bar while they would not fit, and offers hidden buttons
 * in a context menu. ControlsThatFit is the pure computation; ControlBarFit reads widths from each
 * control's size hint, runs it on every resize of the bar and sets visibility. The constructor
 * adds one hidden menu action per button among the giving-way controls, plus a separator; on each
 * opening of the menu, OfferInMenu walks the controls in that same order to show the offers of the
 * hidden buttons, so both walks must stay in step.
 */
#include "ui/main/ControlBarFit.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QWidget>

#include <algorithm>

std::vector<bool> ControlsThatFit(const std::vector<BarControl>& controls, int available, int spacing)
{
    std::vector<bool> visible(controls.size(), true);
    int needed = 0;
    // Widths plus the gaps between neighbours: widths 40, 40 and 30 with spacing 5 need 120.
    for (const BarControl& control : controls) needed += control.width + spacing;
    needed -= spacing;
    std::vector<size_t> order;
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i].givesWay != BarControl::kKeep) order.push_back(i);
    // Stable, so equal ranks give way in their input order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return controls[a].givesWay < controls[b].givesWay; });
    for (size_t i : order) {
        if (needed <= available) break;
        visible[i] = false;
        // With 120 needed and 90 available, hiding a 40-wide control leaves 75, which fits, and
        // the loop stops.
        needed -= controls[i].width + spacing;
    }
    return visible;
}

ControlBarFit::ControlBarFit(QWidget& bar, std::vector<QWidget*> givingWay, std::vector<QWidget*> kept, QMenu& menu)
    : QObject(&bar), bar_(bar), givingWay_(std::move(givingWay)), kept_(std::move(kept)), menu_(menu)
{
    // Null for an empty menu, in which case insertAction appends.
    QAction* first = menu_.actions().value(0);
    for (QWidget* control : givingWay_) {
        auto* button = qobject_cast<QAbstractButton*>(control);
        // Controls that are not buttons, such as the volume gauge, get no offer.
        if (!button) continue;
        auto* offer = new QAction(&menu_);
        offer->setVisible(false);
        connect(offer, &QAction::triggered, button, &QAbstractButton::click);
        menu_.insertAction(first, offer);
        offers_.push_back(offer);
    }
    // The separator goes last in offers_, right after the buttons' offers; OfferInMenu counts on
    // that place.
    if (!offers_.empty()) offers_.push_back(menu_.insertSeparator(first));
    connect(&menu_, &QMenu::aboutToShow, this, &ControlBarFit::OfferInMenu);
    bar_.installEventFilter(this);
}

void ControlBarFit::Exclude(QWidget* control)
{
    excluded_.push_back(control);
    control->hide();
    Fit();
}

void ControlBarFit::Fit()
{
    const QLayout* layout = bar_.layout();
    const QMargins margins = layout ? layout->contentsMargins() : QMargins();
    // A missing layout means no margins or gaps; a negative spacing counts as zero.
    const int spacing = layout ? std::max(0, layout->spacing()) : 0;
    std::vector<QWidget*> present;
    std::vector<BarControl> controls;
    const auto add = [&](QWidget* control, int givesWay) {
        if (std::find(excluded_.begin(), excluded_.end(), control) != excluded_.end()) return;
        present.push_back(control);
        // The size hint, not the current width, so a control hidden by the last fit still has its
        // width.
        controls.push_back({control->sizeHint().width(), givesWay});
    };
    // The index is the rank, so the first control given gives way first.
    for (size_t i = 0; i < givingWay_.size(); ++i) add(givingWay_[i], int(i));
    for (QWidget* control : kept_) add(control, BarControl::kKeep);
    const std::vector<bool> visible =
        ControlsThatFit(controls, bar_.width() - margins.left() - margins.right(), spacing);
    // present and visible share indexes, since both were filled together.
    for (size_t i = 0; i < present.size(); ++i) present[i]->setVisible(visible[i]);
}

std::vector<QWidget*> ControlBarFit::GivenWay() const
{
    std::vector<QWidget*> hidden;
    for (QWidget* control : givingWay_)
        if (control->isHidden() && std::find(excluded_.begin(), excluded_.end(), control) == excluded_.end())
            hidden.push_back(control);
    return hidden;
}

// The menu offers each hidden button under its hint, in the language of the moment.
void ControlBarFit::OfferInMenu()
{
    const std::vector<QWidget*> hidden = GivenWay();
    size_t offer = 0;
    for (QWidget* control : givingWay_) {
        auto* button = qobject_cast<QAbstractButton*>(control);
        if (!button) continue;
        const bool given = std::find(hidden.begin(), hidden.end(), control) != hidden.end();
        // The text is taken from the tooltip on each opening, so a language change shows at once.
        offers_[offer]->setText(button->toolTip());
        offers_[offer]->setVisible(given);
        ++offer;
    }
    if (offer < offers_.size()) offers_[offer]->setVisible(!hidden.empty());  // the separator
}

bool ControlBarFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &bar_ && event->type() == QEvent::Resize) Fit();
    // The event still goes on to the bar.
    return QObject::eventFilter(watched, event);
}
