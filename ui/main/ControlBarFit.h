#pragma once
// The control bar at any width: when its buttons would overlap, the least important give way,
// hidden in turn until the rest fit, and each hidden button is offered in the context menu under
// its hint until there is room for it again. Application thread.
#include <QObject>

#include <vector>

class QAbstractButton;
class QAction;
class QHBoxLayout;
class QMenu;
class QWidget;

// One control of the bar: its width, and its place in the order of giving way (0 gives way
// first; kKeep never does).
struct BarControl {
    static constexpr int kKeep = -1;
    int width;
    int givesWay;
};

// Which controls stay visible in `available` pixels with `spacing` between neighbours.
std::vector<bool> ControlsThatFit(const std::vector<BarControl>& controls, int available, int spacing);

class ControlBarFit : public QObject {
public:
    // `givingWay`: the bar's controls in the order of giving way, the first first; `kept`: those
    // that always stay. The bar's layout gives the spacing and margins.
    ControlBarFit(QWidget& bar, std::vector<QWidget*> givingWay, std::vector<QWidget*> kept, QMenu& menu);

    // A control hidden for good (a feature the machine lacks): neither shown nor offered.
    void Exclude(QWidget* control);
    // Lays the bar out again for its current width.
    void Fit();
    // The controls given way at the last fit.
    std::vector<QWidget*> GivenWay() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OfferInMenu();

    QWidget& bar_;
    std::vector<QWidget*> givingWay_;
    std::vector<QWidget*> kept_;
    std::vector<QWidget*> excluded_;
    std::vector<QAction*> offers_;  // one per control of givingWay_ that is a button
    QMenu& menu_;
};
