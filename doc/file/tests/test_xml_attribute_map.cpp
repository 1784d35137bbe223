// The attribute table of a parsed element: lookups, insertion of missing names, growth
// with entries keeping their address.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/file/xml_attribute_map.h"

namespace qb {
namespace test_xml_attribute_map {

TEST(XmlAttributeMap, LookupInsertAndMissingNames) {
    XmlAttributeMap map;
    bool inserted = false;
    map.FindOrInsert(L"src", inserted).value = L"e1";
    EXPECT_TRUE(inserted);
    EXPECT_EQ(map.FindOrInsert(L"src", inserted).value, L"e1");
    EXPECT_FALSE(inserted);
    // A missing attribute reads as empty and is entered with an empty value.
    EXPECT_EQ(map[L"dest"], L"");
    EXPECT_EQ(map.Count(), 2u);
    map[L"dest"] = L"r";
    EXPECT_EQ(map[L"dest"], L"r");
    EXPECT_EQ(map[L"Dest"], L"") << "names are case-sensitive";
}

TEST(XmlAttributeMap, AClearedMapHoldsNothingOfTheElementBefore) {
    // One map serves element after element: nothing read for one may reach the next.
    XmlAttributeMap map;
    map[L"id"] = L"1817036816";
    map[L"x"] = L"13.0000000000";
    map.Clear();
    EXPECT_EQ(map.Count(), 0u);
    bool inserted = false;
    EXPECT_EQ(map.FindOrInsert(L"x", inserted).value, L"");
    EXPECT_TRUE(inserted);
    EXPECT_EQ(map[L"id"], L"");
    map[L"y"] = L"2";
    EXPECT_EQ(map.Count(), 3u);
    EXPECT_EQ(map[L"y"], L"2");
    // Clearing an empty map, and twice, is harmless.
    map.Clear();
    map.Clear();
    EXPECT_EQ(map.Count(), 0u);
    EXPECT_EQ(map[L"y"], L"");
}

TEST(XmlAttributeMap, GrowsAndKeepsEntries) {
    XmlAttributeMap map;
    std::vector<std::wstring*> values;
    for (int i = 0; i < 500; ++i) {
        std::wstring& v = map[L"a" + std::to_wstring(i)];
        v = std::to_wstring(i * 7);
        values.push_back(&v);
    }
    EXPECT_EQ(map.Count(), 500u);
    EXPECT_LT(static_cast<double>(map.Count()) / static_cast<double>(map.BucketCount()), 0.85);
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(map[L"a" + std::to_wstring(i)], std::to_wstring(i * 7));
        EXPECT_EQ(&map[L"a" + std::to_wstring(i)], values[static_cast<size_t>(i)]);
    }
}

TEST(XmlAttributeMap, TheNextElementOfTheSameNamesReadsNoneOfTheValuesBefore) {
    // The entries of one element stay in the table for the next, which takes them over:
    // each reads empty, not given, until the element gives it again.
    XmlAttributeMap map;
    map.Give(L"x") = L"1.5";
    map.Give(L"y") = L"2.5";
    std::wstring* const x = &map[L"x"];
    for (int element = 0; element < 3; ++element) {
        map.Clear();
        bool inserted = false;
        XmlAttributeMap::Entry& entry = map.FindOrInsert(L"x", inserted);
        EXPECT_TRUE(inserted);
        EXPECT_FALSE(entry.given);
        EXPECT_EQ(entry.value, L"");
        EXPECT_EQ(&entry.value, x) << "the entry of the element before is taken over";
        EXPECT_EQ(map[L"y"], L"");
        EXPECT_EQ(map.Count(), 2u);
        map.Give(L"x") = L"3";
        EXPECT_EQ(map[L"x"], L"3");
        EXPECT_FALSE(map.FindOrInsert(L"x", inserted).value.empty());
        EXPECT_FALSE(inserted);
    }
}

TEST(XmlAttributeMap, NamesOfEarlierElementsDoNotPileUp) {
    // A hostile text gives every element attribute names of its own: the table must not
    // keep all of them from element to element.
    XmlAttributeMap map;
    for (int element = 0; element < 20000; ++element) {
        for (int i = 0; i < 4; ++i) map.Give(L"n" + std::to_wstring(element * 4 + i)) = L"v";
        EXPECT_EQ(map.Count(), 4u);
        map.Clear();
    }
    EXPECT_LE(map.BucketCount(), 1024u);
    EXPECT_EQ(map[L"n79999"], L"");
}

TEST(XmlAttributeMap, AHintGivesItsOwnNameEvenAfterTheTableWasEmptied) {
    // A replay gives each name through a hint kept from element to element; once a text
    // of many names has the table emptied, the entries are reused for other names and a
    // hint must not reach them.
    XmlAttributeMap map;
    XmlAttributeMap::Hint hint;
    map.Give(L"x", hint) = L"1";
    map.Clear();
    map.Give(L"x", hint) = L"2";
    bool inserted = false;
    EXPECT_TRUE(map.FindOrInsert(L"x", inserted).given);
    EXPECT_EQ(map[L"x"], L"2");
    for (int i = 0; i < 600; ++i) map.Give(L"n" + std::to_wstring(i)) = L"v";
    map.Clear();
    for (int i = 0; i < 8; ++i) map.Give(L"m" + std::to_wstring(i)) = L"w" + std::to_wstring(i);
    map.Give(L"x", hint) = L"3";
    EXPECT_EQ(map.Count(), 9u);
    EXPECT_EQ(map[L"x"], L"3");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(map[L"m" + std::to_wstring(i)], L"w" + std::to_wstring(i));
    // A lookup through a hint reads the element's own value, or the empty text.
    XmlAttributeMap::Hint lookup;
    map.Clear();
    map.Give(L"id") = L"7";
    EXPECT_EQ(map.FindOrInsert(L"id", inserted, lookup).value, L"7");
    for (int i = 0; i < 600; ++i) map.Give(L"k" + std::to_wstring(i)) = L"v";
    map.Clear();
    map.Give(L"other") = L"9";
    const XmlAttributeMap::Entry& missing = map.FindOrInsert(L"id", inserted, lookup);
    EXPECT_TRUE(inserted);
    EXPECT_FALSE(missing.given);
    EXPECT_EQ(missing.key, L"id");
    EXPECT_EQ(missing.value, L"");
    EXPECT_EQ(map[L"other"], L"9");
}

// A handler keeps its hints for as long as it lives, whatever map it is handed: a hint
// of one map reads nothing of another, also when both tables were emptied as often.
TEST(XmlAttributeMap, AHintOfOneMapReadsNothingOfAnother) {
    XmlAttributeMap first;
    XmlAttributeMap second;
    XmlAttributeMap::Hint hint;
    first.Give(L"x") = L"1";
    EXPECT_EQ(first.Value(L"x", hint), L"1");
    second.Give(L"x") = L"2";
    EXPECT_EQ(second.Value(L"x", hint), L"2");
    second.Clear();
    EXPECT_EQ(second.Value(L"x", hint), L"") << "an attribute of the element before";
    EXPECT_EQ(first.Value(L"x", hint), L"1");
    EXPECT_EQ(first.Count(), 1u);
}

}  // namespace test_xml_attribute_map
}  // namespace qb
