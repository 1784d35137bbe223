// The toolkit's table of predefined papers: paper code, width and height in tenths of a
// millimetre, in the toolkit's own order (a size that two papers share belongs to the
// first). The page setup needs it to tell a paper's size from its code and a code from a
// size without the toolkit's printing classes, which the document layer does not link;
// a GUI test checks it against the toolkit's database.

#include "doc/model/page_setup.h"

namespace qb {

namespace {

struct PaperTableEntry {
    int id;
    int width;   // tenths of a millimetre
    int height;  // tenths of a millimetre
};

constexpr PaperTableEntry kPaperTable[] = {
    {1, 2159, 2794},  // Letter, 8 1/2 x 11 in
    {2, 2159, 3556},  // Legal, 8 1/2 x 14 in
    {3, 2100, 2970},  // A4 sheet, 210 x 297 mm
    {4, 4318, 5588},  // C sheet, 17 x 22 in
    {5, 5588, 8636},  // D sheet, 22 x 34 in
    {6, 8636, 11176},  // E sheet, 34 x 44 in
    {7, 2159, 2794},  // Letter Small, 8 1/2 x 11 in
    {8, 2794, 4318},  // Tabloid, 11 x 17 in
    {9, 4318, 2794},  // Ledger, 17 x 11 in
    {10, 1397, 2159},  // Statement, 5 1/2 x 8 1/2 in
    {11, 1842, 2667},  // Executive, 7 1/4 x 10 1/2 in
    {12, 2970, 4200},  // A3 sheet, 297 x 420 mm
    {13, 2100, 2970},  // A4 small sheet, 210 x 297 mm
    {14, 1480, 2100},  // A5 sheet, 148 x 210 mm
    {15, 2500, 3540},  // B4 sheet, 250 x 354 mm
    {16, 1820, 2570},  // B5 sheet, 182 x 257 millimeter
    {17, 2159, 3302},  // Folio, 8 1/2 x 13 in
    {18, 2150, 2750},  // Quarto, 215 x 275 mm
    {19, 2540, 3556},  // 10 x 14 in
    {20, 2794, 4318},  // 11 x 17 in
    {21, 2159, 2794},  // Note, 8 1/2 x 11 in
    {22, 984, 2254},  // #9 Envelope, 3 7/8 x 8 7/8 in
    {23, 1048, 2413},  // #10 Envelope, 4 1/8 x 9 1/2 in
    {24, 1143, 2635},  // #11 Envelope, 4 1/2 x 10 3/8 in
    {25, 1206, 2794},  // #12 Envelope, 4 3/4 x 11 in
    {26, 1270, 2921},  // #14 Envelope, 5 x 11 1/2 in
    {27, 1100, 2200},  // DL Envelope, 110 x 220 mm
    {28, 1620, 2290},  // C5 Envelope, 162 x 229 mm
    {29, 3240, 4580},  // C3 Envelope, 324 x 458 mm
    {30, 2290, 3240},  // C4 Envelope, 229 x 324 mm
    {31, 1140, 1620},  // C6 Envelope, 114 x 162 mm
    {32, 1140, 2290},  // C65 Envelope, 114 x 229 mm
    {33, 2500, 3530},  // B4 Envelope, 250 x 353 mm
    {34, 1760, 2500},  // B5 Envelope, 176 x 250 mm
    {35, 1760, 1250},  // B6 Envelope, 176 x 125 mm
    {36, 1100, 2300},  // Italy Envelope, 110 x 230 mm
    {37, 984, 1905},  // Monarch Envelope, 3 7/8 x 7 1/2 in
    {38, 921, 1651},  // 6 3/4 Envelope, 3 5/8 x 6 1/2 in
    {39, 3778, 2794},  // US Std Fanfold, 14 7/8 x 11 in
    {40, 2159, 3048},  // German Std Fanfold, 8 1/2 x 12 in
    {41, 2159, 3302},  // German Legal Fanfold, 8 1/2 x 13 in
    {42, 2500, 3530},  // B4 (ISO) 250 x 353 mm
    {43, 1000, 1480},  // Japanese Postcard 100 x 148 mm
    {44, 2286, 2794},  // 9 x 11 in
    {45, 2540, 2794},  // 10 x 11 in
    {46, 3810, 2794},  // 15 x 11 in
    {47, 2200, 2200},  // Envelope Invite 220 x 220 mm
    {48, 2413, 3048},  // Letter Extra 9 1/2 x 12 in
    {49, 2413, 3810},  // Legal Extra 9 1/2 x 15 in
    {50, 2969, 4572},  // Tabloid Extra 11.69 x 18 in
    {51, 2355, 3223},  // A4 Extra 9.27 x 12.69 in
    {52, 2159, 2794},  // Letter Transverse 8 1/2 x 11 in
    {53, 2100, 2970},  // A4 Transverse 210 x 297 mm
    {54, 2355, 3048},  // Letter Extra Transverse 9.275 x 12 in
    {55, 2270, 3560},  // SuperA/SuperA/A4 227 x 356 mm
    {56, 3050, 4870},  // SuperB/SuperB/A3 305 x 487 mm
    {57, 2159, 3223},  // Letter Plus 8 1/2 x 12.69 in
    {58, 2100, 3300},  // A4 Plus 210 x 330 mm
    {59, 1480, 2100},  // A5 Transverse 148 x 210 mm
    {60, 1820, 2570},  // B5 (JIS) Transverse 182 x 257 mm
    {61, 3220, 4450},  // A3 Extra 322 x 445 mm
    {62, 1740, 2350},  // A5 Extra 174 x 235 mm
    {63, 2010, 2760},  // B5 (ISO) Extra 201 x 276 mm
    {64, 4200, 5940},  // A2 420 x 594 mm
    {65, 2970, 4200},  // A3 Transverse 297 x 420 mm
    {66, 3220, 4450},  // A3 Extra Transverse 322 x 445 mm
    {67, 2000, 1480},  // Japanese Double Postcard 200 x 148 mm
    {68, 1050, 1480},  // A6 105 x 148 mm
    {69, 2400, 3320},  // Japanese Envelope Kaku #2
    {70, 2160, 2770},  // Japanese Envelope Kaku #3
    {71, 1200, 2350},  // Japanese Envelope Chou #3
    {72, 900, 2050},  // Japanese Envelope Chou #4
    {73, 2794, 2159},  // Letter Rotated 11 x 8 1/2 in
    {74, 4200, 2970},  // A3 Rotated 420 x 297 mm
    {75, 2970, 2100},  // A4 Rotated 297 x 210 mm
    {76, 2100, 1480},  // A5 Rotated 210 x 148 mm
    {77, 3640, 2570},  // B4 (JIS) Rotated 364 x 257 mm
    {78, 2570, 1820},  // B5 (JIS) Rotated 257 x 182 mm
    {79, 1480, 1000},  // Japanese Postcard Rotated 148 x 100 mm
    {80, 1480, 2000},  // Double Japanese Postcard Rotated 148 x 200 mm
    {81, 1480, 1050},  // A6 Rotated 148 x 105 mm
    {82, 3320, 2400},  // Japanese Envelope Kaku #2 Rotated
    {83, 2770, 2160},  // Japanese Envelope Kaku #3 Rotated
    {84, 2350, 1200},  // Japanese Envelope Chou #3 Rotated
    {85, 2050, 900},  // Japanese Envelope Chou #4 Rotated
    {86, 1280, 1820},  // B6 (JIS) 128 x 182 mm
    {87, 1920, 1280},  // B6 (JIS) Rotated 182 x 128 mm
    {88, 3048, 2794},  // 12 x 11 in
    {89, 2350, 1050},  // Japanese Envelope You #4
    {90, 1050, 2350},  // Japanese Envelope You #4 Rotated
    {91, 1460, 2150},  // PRC 16K 146 x 215 mm
    {92, 970, 1510},  // PRC 32K 97 x 151 mm
    {93, 970, 1510},  // PRC 32K(Big) 97 x 151 mm
    {94, 1020, 1650},  // PRC Envelope #1 102 x 165 mm
    {95, 1020, 1760},  // PRC Envelope #2 102 x 176 mm
    {96, 1250, 1760},  // PRC Envelope #3 125 x 176 mm
    {97, 1100, 2080},  // PRC Envelope #4 110 x 208 mm
    {98, 1100, 2200},  // PRC Envelope #5 110 x 220 mm
    {99, 1200, 2300},  // PRC Envelope #6 120 x 230 mm
    {100, 1600, 2300},  // PRC Envelope #7 160 x 230 mm
    {101, 1200, 3090},  // PRC Envelope #8 120 x 309 mm
    {102, 2290, 3240},  // PRC Envelope #9 229 x 324 mm
    {103, 3240, 4580},  // PRC Envelope #10 324 x 458 mm
    {104, 2150, 1460},  // PRC 16K Rotated
    {105, 1510, 970},  // PRC 32K Rotated
    {106, 1510, 970},  // PRC 32K(Big) Rotated
    {107, 1650, 1020},  // PRC Envelope #1 Rotated 165 x 102 mm
    {108, 1760, 1020},  // PRC Envelope #2 Rotated 176 x 102 mm
    {109, 1760, 1250},  // PRC Envelope #3 Rotated 176 x 125 mm
    {110, 2080, 1100},  // PRC Envelope #4 Rotated 208 x 110 mm
    {111, 2200, 1100},  // PRC Envelope #5 Rotated 220 x 110 mm
    {112, 2300, 1200},  // PRC Envelope #6 Rotated 230 x 120 mm
    {113, 2300, 1600},  // PRC Envelope #7 Rotated 230 x 160 mm
    {114, 3090, 1200},  // PRC Envelope #8 Rotated 309 x 120 mm
    {115, 3240, 2290},  // PRC Envelope #9 Rotated 324 x 229 mm
    {116, 4580, 3240},  // PRC Envelope #10 Rotated 458 x 324 mm
    {117, 8410, 11888},  // A0 sheet, 841 x 1189 mm
    {118, 5940, 8410},  // A1 sheet, 594 x 841 mm
};

}  // namespace

std::size_t ktPaperTable::GetCount() { return sizeof(kPaperTable) / sizeof(kPaperTable[0]); }

bool ktPaperTable::GetEntry(std::size_t index, int& id, ktPageSize& tenths) {
    if (index >= GetCount()) return false;
    id = kPaperTable[index].id;
    tenths = {kPaperTable[index].width, kPaperTable[index].height};
    return true;
}

ktPageSize ktPaperTable::GetSize(int paperId) {
    for (const PaperTableEntry& entry : kPaperTable)
        if (entry.id == paperId) return {entry.width, entry.height};
    return {};
}

int ktPaperTable::FindId(const ktPageSize& tenths) {
    for (const PaperTableEntry& entry : kPaperTable)
        if (entry.width == tenths.width && entry.height == tenths.height) return entry.id;
    return ktPageSetupData::kPaperNone;
}

}  // namespace qb
