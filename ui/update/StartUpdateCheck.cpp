/*
 * Turns the check's verdict into what the user sees, and has each path end the check: at once when
 * nothing is shown, when a message box is destroyed, or after the offer closes. The window is held
 * by a QPointer and its screen is read only when the verdict arrives. A window closed in the
 * meantime therefore yields null, and the primary screen is used.
 */
#include "ui/update/StartUpdateCheck.h"

#include "ui/update/ShowUpdateOffer.h"
#include "ui/update/UpdateMessages.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace {

void EndWhenClosed(QMessageBox* box)
{
    // The boxes delete themselves on close, so their destroyed signal marks the moment the user
    // dismissed them.
    QObject::connect(box, &QObject::destroyed, [] { EndUpdateCheck(); });
}

void Present(const UpdateVerdict& verdict, bool manual, const UpdateOfferContext& context)
{
    switch (verdict.kind) {
    case UpdateVerdict::Kind::Offer: return ShowUpdateOffer(verdict.offer, context, [] { EndUpdateCheck(); });
    case UpdateVerdict::Kind::NoNewerVersion:
        // An automatic check shows nothing for this or for a failure; the break leads to the
        // EndUpdateCheck below.
        if (manual) return EndWhenClosed(ShowNoNewerVersion(context.screen));
        break;
    case UpdateVerdict::Kind::Failed:
        if (manual) return EndWhenClosed(ShowUpdateFailure(context.screen));
        break;
    case UpdateVerdict::Kind::NotDue: break;
    }
    EndUpdateCheck();
}

}  // namespace

bool StartUpdateCheck(bool manual, QWidget* window)
{
    return StartUpdateCheck(manual, window, DefaultUpdateCheckSetup());
}

bool StartUpdateCheck(bool manual, QWidget* window, UpdateCheckSetup setup)
{
    UpdateOfferContext context{setup.running, setup.todayUtc, nullptr};
    return BeginUpdateCheck(manual, std::move(setup),
                            [manual, context, owner = QPointer<QWidget>(window)](const UpdateVerdict& verdict) mutable {
                                context.screen = owner ? owner->screen() : nullptr;
                                Present(verdict, manual, context);
                            });
}
