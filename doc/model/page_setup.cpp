#include "doc/model/page_setup.h"

#include <wx/config.h>

#include <langinfo.h>
#include <locale.h>

namespace qb {

void ktPageSetupData::SetDefaultPaper(bool imperial) {
    paperId = imperial ? kPaperLetter : kPaperA4;
    TakePaperSizeFromId();
}

void ktPageSetupData::TakePaperSizeFromId() {
    const ktPageSize tenths = ktPaperTable::GetSize(paperId);
    if (tenths.width == 0 && tenths.height == 0) return;
    paperSize = {tenths.width / 10, tenths.height / 10};
}

void ktPageSetupData::SetPaperSize(const ktPageSize& size) {
    paperSize = size;
    const int id = ktPaperTable::FindId({size.width * 10, size.height * 10});
    if (id != kPaperNone) paperId = id;
}

void ktPageSetupData::SetInchMarginsFromMillimetres() {
    marginsInches = {marginLeft / 25.4, marginTop / 25.4, marginRight / 25.4, marginBottom / 25.4};
}

int ktPageSetupData::NormalisePaperId(int id) {
    switch (id) {
        case kPaperA4Small: return kPaperA4;
        case kPaperA5Transverse: return kPaperA5;
        case kPaperA3Transverse: return kPaperA3;
        default: return id;
    }
}

namespace {
// The locale's measurement system: 1 metric, 2 US (glibc's LC_MEASUREMENT). The user's
// locale from the environment, whatever locale the program runs in.
bool LocaleMeasuresInInches() {
    const locale_t userLocale = newlocale(LC_MEASUREMENT_MASK, "", static_cast<locale_t>(nullptr));
    if (userLocale == static_cast<locale_t>(nullptr)) return false;
    const char* measurement = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, userLocale);
    const bool inches = measurement != nullptr && measurement[0] == 2;
    freelocale(userLocale);
    return inches;
}
}  // namespace

bool IsImperialUnits() {
    if (wxConfigBase* config = wxConfigBase::Get(false)) {
        long imperial = 1;
        if (config->Read(wxS("/Settings/Imperial"), &imperial) && imperial == 0) return false;
    }
    // Every new document asks (its default paper), and loading the locale's data costs
    // more than the rest of a document's setup; the environment the locale comes from
    // stays as the program started, so it is asked once.
    static const bool inches = LocaleMeasuresInInches();
    return inches;
}

}  // namespace qb
