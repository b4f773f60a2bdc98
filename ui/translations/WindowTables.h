#pragma once
// The tables of the windows, one file each; collected by TranslationTable.cpp.
#include "ui/translations/TranslationTable.h"

extern const TranslationTable kMainWindowTexts;      // TfrmMain
extern const TranslationTable kEqualizerTexts;       // TDSP_Form
extern const TranslationTable kVideoProcessorTexts;  // TForm_Video
extern const TranslationTable kErrorTexts;           // TEForm
extern const TranslationTable kFileInfoTexts;        // TfrFileInfo
extern const TranslationTable kAboutTexts;           // TfrmAbout
extern const TranslationTable kAssociationTexts;     // TForm_RegisterFiles
extern const TranslationTable kUpdateTexts;          // UpdateOfferDialog, the update check's messages
