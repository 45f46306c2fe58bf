// JSON text of records and lists: exact texts, nothing as "null", defaults for absent members, bad text.
#include <gtest/gtest.h>

#include "framework/save/JsonUtil.h"
#include "framework/save_test_records.h"

namespace {

using namespace savetest_records;
using List = std::vector<savetest_records::NarrativeData>;

// Holds one field of each kind the tests write and read: an int, a float, a bool, a string and a
// list of records. The defaulted comparison checks the items too, so a round trip can be tested in
// one line.
struct Nested {
  int count = 0;
  float ratio = 0;
  bool on = false;
  std::string label;
  std::vector<savetest_records::NarrativeData> items;
  // The order of these calls is the order of the members in the expected text, and the strings are
  // its keys. The same method serves writing and reading.
  void Reflect(engine::Archive& a) {
    a("count", count);
    a("ratio", ratio);
    a("on", on);
    a("label", label);
    a("items", items);
  }
  bool operator==(const Nested&) const = default;
};

TEST(JsonUtil, ListsAreBareArraysAndNothingIsNull) {
  EXPECT_EQ(JsonUtil::ToJson(List{}), "[]");
  EXPECT_EQ(JsonUtil::ToJson(List{{"a", "String", "b"}}), R"([{"key":"a","type":"String","value":"b"}])");
  EXPECT_EQ(JsonUtil::ToJson(List{{"选项", "Int32", "1"}, {"k", "Boolean", "True"}}),
            R"([{"key":"选项","type":"Int32","value":"1"},{"key":"k","type":"Boolean","value":"True"}])");
  const Nested* none = nullptr;
  // A null pointer and an optional without a value both give null, while an optional holding an
  // empty list gives []. Callers can therefore tell "no list" from "a list of nothing".
  EXPECT_EQ(JsonUtil::ToJson(none), "null");
  EXPECT_EQ(JsonUtil::ToJson(std::optional<List>{}), "null");
  EXPECT_EQ(JsonUtil::ToJson(std::optional<List>{List{}}), "[]");
}

TEST(JsonUtil, RecordsAreCompactInDeclarationOrder) {
  // The label contains quotes, so the text must escape them, and 0.1f has to come out as 0.1
  // rather than with the extra digits of its value widened to double.
  Nested n{3, 0.1f, true, "第\"一\"", {{"a", "String", "b"}}};
  std::string text = JsonUtil::ToJson(n);
  EXPECT_EQ(
      text,
      R"({"count":3,"ratio":0.1,"on":true,"label":"第\"一\"","items":[{"key":"a","type":"String","value":"b"}]})");
  EXPECT_EQ(JsonUtil::FromJson<Nested>(text), n);
  EXPECT_EQ(JsonUtil::ToJson(&n), text);
}

TEST(JsonUtil, ReadingGivesListsNothingAndDefaults) {
  auto empty = JsonUtil::FromJson<List>("[]");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  // Exactly "null" reads as an empty result without throwing, unlike the malformed texts in the
  // last test.
  EXPECT_FALSE(JsonUtil::FromJson<List>("null"));
  EXPECT_FALSE(JsonUtil::FromJson<Nested>("null"));
  auto one = JsonUtil::FromJson<List>(R"([{"key":"a","type":"String","value":"b"}])");
  ASSERT_TRUE(one);
  EXPECT_EQ(*one, (List{{"a", "String", "b"}}));
  // Absent members keep their defaults, unknown ones are ignored.
  auto partial = JsonUtil::FromJson<Nested>(R"({"label":"x","extra":1})");
  ASSERT_TRUE(partial);
  EXPECT_EQ(*partial, (Nested{0, 0, false, "x", {}}));
  // An empty object still counts as one record, with each member left at its default.
  EXPECT_EQ(JsonUtil::FromJson<List>(R"([{}])")->size(), 1u);
}

TEST(JsonUtil, MalformedOrMisshapenTextIsAnErrorTheCallerSees) {
  // These are broken texts and well-formed ones of the wrong shape. "1}, \"x\": {" would only fit
  // if pasted inside nested braces, and " null" throws although "null" is accepted.
  for (const char* text : {"", "[", "{", "[1]", "[{}]x", "1}, \"x\": {", "[\"a\"]", "{\"key\":\"a\"}",
                           " null", "NULL", "[{\"key\":5}]"}) {
    EXPECT_THROW(JsonUtil::FromJson<List>(text), engine::ContentError) << text;
  }
  // An absent member is fine, but one that is present must have the right type: a string for
  // count, an object for items or a number for on throws.
  for (const char* text : {"", "[]", "{\"count\":\"3\"}", "{\"items\":{}}", "{\"on\":1}", "{"}) {
    EXPECT_THROW(JsonUtil::FromJson<Nested>(text), engine::ContentError) << text;
  }
  // Text that is not UTF-8 cannot be written.
  EXPECT_THROW(JsonUtil::ToJson(List{{"\xff", "String", "b"}}), engine::ContentError);
}

}  // namespace
