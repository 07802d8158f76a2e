// The simple forecast: its lists, each rule on both sides of its condition,
// the wind prediction and the worked examples.
#include "reports/simple_forecast.h"

#include <gtest/gtest.h>

namespace cirrodex {
namespace {

// Answers written as nine characters C S D P B H F W W6, "-" for none.
SimpleForecastAnswers answers(std::string_view nine) {
  auto at = [&](std::size_t i) { return nine[i] == '-' ? std::string() : std::string(1, nine[i]); };
  return {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8)};
}

std::string forecast(std::string_view nine) { return simple_forecast(answers(nine)).value_or("<error>"); }

constexpr std::string_view kHeader = "-------------------  F O R E C A S T   ------------------------\r\n";

TEST(SimpleForecastLists, EntriesAreTheWindowsTextsInWindowOrder) {
  using Q = ForecastQuestion;
  const auto& lists = simple_forecast_lists();
  const std::vector<std::size_t> sizes = {4, 4, 7, 6, 3, 8, 7, 8, 8};
  for (std::size_t i = 0; i < lists.size(); ++i) {
    EXPECT_EQ(lists[i].question, static_cast<Q>(i));
    EXPECT_EQ(lists[i].entries.size(), sizes[i]) << lists[i].label;
    // Sorted, and each entry's answer is its digit.
    EXPECT_TRUE(std::is_sorted(lists[i].entries.begin(), lists[i].entries.end())) << lists[i].label;
  }
  EXPECT_EQ(simple_forecast_list(Q::Sky).entries[0],
            "1. Clear (Maybe a few \x91\x91"
            "fluffy\x92\x92 clouds");
  EXPECT_EQ(simple_forecast_list(Q::Doing).entries[1], "2. It\x92s misting");
  EXPECT_EQ(simple_forecast_list(Q::Doing).entries[4], "5. Sleet is coming down");
  EXPECT_EQ(simple_forecast_list(Q::Trend).entries[2], "3. It\x92s Steady");
  EXPECT_EQ(simple_forecast_list(Q::WindForce).label, "How\x92s the wind blowing?");
  EXPECT_EQ(simple_forecast_list(Q::Clouds).entries[2], "2) Cirrus (whispy ones; look like horse talis)");
  EXPECT_EQ(simple_forecast_list(Q::WindNow).entries[3], "4. Souteast");
  EXPECT_EQ(simple_forecast_list(Q::WindNow).entries[7], "8. I don't know (or there is none)");
  EXPECT_EQ(simple_forecast_list(Q::WindBefore).entries[7], "8. I don't know (or there was none)");
  // The humidity's first six entries end in a blank, the last two do not.
  const auto& humidity = simple_forecast_list(Q::Humidity).entries;
  for (std::size_t i = 0; i < humidity.size(); ++i) EXPECT_EQ(humidity[i].back() == ' ', i < 6) << humidity[i];
  EXPECT_EQ(answer_of("7) 88 - 97%"), "7");
  EXPECT_EQ(answer_of(""), "");
}

// Each rule with answers that make it hold and answers just outside it.
TEST(SimpleForecast, EachRuleHoldsExactlyOnItsSide) {
  struct Row {
    int rule;
    std::string_view sentence;
    std::string_view holds, fails;
  };
  //                 C S D P B H F W W6
  for (const Row& r : {
           Row{1, "It will probably stay sunny, and the weather should be fair. ", "-1--3--3-", "-2--3--3-"},
           Row{1, "It will probably stay sunny, and the weather should be fair. ", "-1--1--3-", "-1--2--3-"},
           Row{2, "The weather should be getting better, and the skies should get clearer. ", "----1--3-", "-1--1--3-"},
           Row{3, "The air should remain unpleasantly warm and humid at least until nightfall. ", "-1---8-3-",
               "-1---6-3-"},
           Row{4,
               "If the sky is getting sunnier, the humidity should rise; if the sky is getting cloudier, it should "
               "drop some. ",
               "-2---7-3-", "-3---7-3-"},
           Row{5, "There is a chance for rain. It should get cloudier. ", "-3--2--3-", "-33-2--3-"},
           Row{5, "There is a chance for rain. It should get cloudier. ", "-45-2--3-", "-2--2--3-"},
           Row{6, "If you're sure the barometer readings are right, look out for some severe weather! ", "---12--3-",
               "---22--3-"},
           Row{7, "The mist will probably turn into rain. ", "--2-2--3-", "--2-1--3-"},
           Row{8, "The weather should stay fair. ", "---41--3-", "---31--3-"},
           // S unanswered sorts below "2", so it counts as S <= 2.
           Row{8, "The weather should stay fair. ", "---63--3-", "-3-63--3-"},
           Row{9,
               "Expect the rain to get heavier, or at least stay the same for a while. There may be a brief period "
               "of down-pour. ",
               "--4-2--3-", "--5-2--3-"},
           Row{10, "Based on this information, there is a chance for tornadoes. ", "-3--2--4-", "-3-32--4-"},
           Row{10, "Based on this information, there is a chance for tornadoes. ", "-3--2--7-", "-3--2--3-"},
           Row{12, "That\x92s odd... it\x92s raining with cumulus clouds! ", "1-2----3-", "1-5----3-"},
           Row{13, "That's odd... it's raining with no clouds! ", "0-3----3-", "--3----3-"},
           Row{14, "The conditions should stay mostly the same. ", "----3--3-", "-------3-"},
           Row{15, "The weather should be getting better. ", "2---1--3-", "1---1--3-"},
           Row{16, "The conditions should get worse. ", "2---2--3-", "2---3--3-"},
           Row{17, "The clouds should start to clear. ", "-4--1--3-", "-2--1--3-"},
           Row{18, "The winds should die down a bit. ", "----1-53-", "----1-43-"},
       }) {
    EXPECT_NE(forecast(r.holds).find(r.sentence), std::string::npos) << "rule " << r.rule << " with " << r.holds;
    EXPECT_EQ(forecast(r.fails).find(r.sentence), std::string::npos) << "rule " << r.rule << " with " << r.fails;
  }
}

TEST(SimpleForecast, SentencesFollowTheRuleOrderWithNothingBetween) {
  // S=4 B=2 P=2 W=5 D=1: rules 5 and 10 before the wind sentence; C=2 adds 16.
  EXPECT_EQ(forecast("241221-5-"), std::string(kHeader) +
                                       "There is a chance for rain. It should get cloudier. "
                                       "Based on this information, there is a chance for tornadoes. "
                                       "Winds should change and eventually blow from the East. "
                                       "The conditions should get worse. ");
  // The wind sentence (11) sits between rule 10 and rule 12.
  EXPECT_EQ(forecast("1-4-2--33"), std::string(kHeader) +
                                       "Expect the rain to get heavier, or at least stay the same for a while. There "
                                       "may be a brief period of down-pour. "
                                       "Winds should change and eventually blow from the East. "
                                       "That\x92s odd... it\x92s raining with cumulus clouds! ");
}

TEST(SimpleForecast, TheWorkedExamples) {
  EXPECT_EQ(forecast("-1--1--33"), std::string(kHeader) +
                                       "It will probably stay sunny, and the weather should be fair. "
                                       "Winds should change and eventually blow from the East. ");
  const std::string tornado = forecast("-4122--5-");
  EXPECT_NE(tornado.find("There is a chance for rain."), std::string::npos);
  EXPECT_NE(tornado.find("there is a chance for tornadoes. "), std::string::npos);
  EXPECT_NE(tornado.find("Winds should change"), std::string::npos);
  EXPECT_NE(forecast("0-3----3-").find("with no clouds! "), std::string::npos);
  EXPECT_NE(forecast("1-4----3-").find("with cumulus clouds! "), std::string::npos);
}

TEST(SimpleForecast, WindPrediction) {
  struct Row {
    std::string_view now, before, direction;
  };
  for (const Row& r : {Row{"3", "3", "the East. "}, Row{"7", "8", "the North. "}, Row{"3", "1", "the North. "},
                       Row{"1", "3", "the East. "}, Row{"8", "8", "a direction this program cannot predict. "},
                       Row{"5", "", "the East. "},  // an unanswered W6 sorts below W
                       Row{"2", "", "a direction this program cannot predict. "},
                       Row{"1", "", "a direction this program cannot predict. "}, Row{"8", "1", "the Southwest. "},
                       Row{"6", "7", "a direction this program cannot predict. "}, Row{"5", "6", "the West. "},
                       Row{"2", "4", "the Southeast. "}, Row{"4", "4", "the Southeast. "}})
    EXPECT_EQ(predicted_wind(r.now, r.before), r.direction) << r.now << " after " << r.before;
}

TEST(SimpleForecast, NoForecastWithoutTheWindDirection) {
  EXPECT_TRUE(simple_forecast(answers("111111111")).has_value()) << "everything answered";
  EXPECT_FALSE(simple_forecast(answers("1111111-1")).has_value());
  EXPECT_FALSE(simple_forecast(answers("---------")).has_value());
  // Everything else may stay unanswered.
  EXPECT_EQ(forecast("-------8-"),
            std::string(kHeader) + "Winds should change and eventually blow from the Southwest. ");
}

}  // namespace
}  // namespace cirrodex
