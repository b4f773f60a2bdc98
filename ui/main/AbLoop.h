#pragma once
// The A-B loop of a medium: the first mark sets A, the second B, the third clears them. With both
// set, playback that reaches B goes back to A with an exact seek; B set before A swaps them.
// Application thread.
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

class AbLoop : public QObject {
    Q_OBJECT
public:
    // position: the medium's position in ms while it plays, none otherwise; seek: an exact seek.
    AbLoop(std::function<std::optional<int32_t>()> position, std::function<void(int32_t)> seek,
           QObject* parent = nullptr);

    enum class State { Off, AOnly, Looping };
    // The next step at the position now; nothing when nothing plays.
    State Mark();
    void Clear();

    State Current() const;
    std::optional<int32_t> A() const { return a_; }
    std::optional<int32_t> B() const { return b_; }

signals:
    void Changed();

private:
    void Check();

    std::function<std::optional<int32_t>()> position_;
    std::function<void(int32_t)> seek_;
    std::optional<int32_t> a_, b_;
    QTimer watch_;  // runs while looping; the overshoot past B is at most its period
};
