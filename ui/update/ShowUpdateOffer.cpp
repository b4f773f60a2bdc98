/*
 * Creates the dialog without a parent and leaves its ending to one finished handler. The handler
 * is tied to the dialog itself. SkipThisVersion is read while the dialog still exists, and the
 * dialog is deleted with deleteLater because the signal is still being emitted from it.
 */
#include "ui/update/ShowUpdateOffer.h"

#include "app/settings/SettingsStore.h"
#include "integration/update/UpdateStamp.h"
#include "integration/update/WebPage.h"
#include "ui/update/ShowCentredOnTop.h"
#include "ui/update/UpdateOfferDialog.h"

void ShowUpdateOffer(const UpdateReply& offer, const UpdateOfferContext& context, std::function<void()> closed)
{
    auto* dialog = new UpdateOfferDialog(VersionLabelText(offer.versionText), ChangeListText(offer.changes));
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, context, closed](int button) {
        if (button == UpdateOfferDialog::Download) OpenVendorPage(VendorPage::Download);
        WriteUpdateStamp(SettingsStore(), dialog->SkipThisVersion(), context.running, context.todayUtc());
        dialog->deleteLater();
        if (closed) closed();
    });
    ShowCentredOnTop(*dialog, context.screen);
}
