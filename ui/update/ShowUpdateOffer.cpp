#include "ui/update/ShowUpdateOffer.h"

#include "app/settings/SettingsStore.h"
#include "integration/update/UpdateReply.h"
#include "integration/update/UpdateStamp.h"
#include "integration/update/WebPage.h"
#include "ui/update/ShowCentredOnTop.h"
#include "ui/update/UpdateOfferDialog.h"

bool ShowUpdateOffer(const QString& reply, const UpdateOfferContext& context, std::function<void()> closed)
{
    const UpdateReply offer = ReadUpdateReply(reply);
    if (context.running >= offer.version) return false;

    auto* dialog = new UpdateOfferDialog(VersionLabelText(offer.versionText), ChangeListText(offer.changes));
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, context, closed](int button) {
        if (button == UpdateOfferDialog::Download) OpenVendorPage(VendorPage::Download);
        WriteUpdateStamp(SettingsStore(), dialog->SkipThisVersion(), context.running, context.todayUtc());
        dialog->deleteLater();
        if (closed) closed();
    });
    ShowCentredOnTop(*dialog, context.screen);
    return true;
}
