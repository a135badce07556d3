#include "ui/DialogGlyphs.h"

namespace {

// Rounded triangle with an exclamation mark cut out.
constexpr char kAviso[] =
    "M450-808Q480-860 510-808L870-182Q900-130 840-130H120Q60-130 90-182Z"
    "M440-620H520L508-360H452Z"
    "M480-307A42 42 0 1 1 480-223A42 42 0 1 1 480-307Z";

// Octagon with a cross cut out.
constexpr char kErro[] =
    "M320-880H640L880-640V-320L640-80H320L80-320V-640Z"
    "M365-640L480-525L595-640L640-595L525-480L640-365L595-320L480-435L365-320L320-365L435-480L320-595Z";

// Circle with the letter i cut out.
constexpr char kInformacao[] =
    "M480-880A400 400 0 1 1 480-80A400 400 0 1 1 480-880Z"
    "M480-720A50 50 0 1 1 480-620A50 50 0 1 1 480-720Z"
    "M435-540H525V-250H435Z";

// Shield with a question mark cut out.
constexpr char kConfirmacao[] =
    "M480-890L800-770V-500Q800-215 480-70Q160-215 160-500V-770Z"
    "M355-590A125 125 0 1 1 515-470V-400H445V-480L516-542A60 60 0 1 0 420-590Z"
    "M480-342A42 42 0 1 1 480-258A42 42 0 1 1 480-342Z";

// Speech bubble with three dots cut out.
constexpr char kPersonalizado[] =
    "M220-820H740Q840-820 840-720V-380Q840-280 740-280H420L250-150V-280H220Q120-280 120-380V-720Q120-820 220-820Z"
    "M320-598A48 48 0 1 1 320-502A48 48 0 1 1 320-598Z"
    "M480-598A48 48 0 1 1 480-502A48 48 0 1 1 480-598Z"
    "M640-598A48 48 0 1 1 640-502A48 48 0 1 1 640-598Z";

} // namespace

TDialogGlyph DialogGlyph(TMsgDlgType DlgType)
{
    switch (DlgType) {
    case mtWarning:
        return {QString::fromLatin1(kAviso), 0xFFFFC107};
    case mtError:
        return {QString::fromLatin1(kErro), 0xFFDC3545};
    case mtInformation:
        return {QString::fromLatin1(kInformacao), 0xFF17A2B8};
    case mtConfirmation:
        return {QString::fromLatin1(kConfirmacao), 0xFF28A745};
    case mtCustom:
        return {QString::fromLatin1(kPersonalizado), 0xFF007BFF};
    }
    return {};
}
