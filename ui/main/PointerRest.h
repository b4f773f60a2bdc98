#pragma once
// When the full-screen controls hide: after the pointer has rested over the video for 3 s. Small
// trembles do not count: a move counts only when it reaches another 4 x 4 pixel cell.
#include <QPoint>

#include <cstdint>
#include <functional>

class PointerRest {
public:
    using Clock = std::function<int64_t()>;  // milliseconds
    static constexpr int64_t kRestMs = 3000;

    explicit PointerRest(Clock clock = SteadyMilliseconds);

    // The pointer over the video at `position`; true when the move counts (the controls come back).
    bool Moved(QPoint position);
    // A fresh rest period from now, as if the pointer had moved.
    void Wake();
    // Whether the rest period has passed.
    bool Rested() const;

    static int64_t SteadyMilliseconds();

private:
    Clock clock_;
    int lastX = 0, lastY = 0;   // the last cell
    int64_t lastmousemove = 0;  // the controls stay until then
};
