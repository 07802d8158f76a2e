#include "reports/simple_forecast.h"

#include <stdexcept>

namespace cirrodex {

namespace {

std::array<ForecastList, kForecastQuestions> make_lists() {
  using Q = ForecastQuestion;
  return {{
      {Q::Clouds,
       "What types of clouds are there in the sky?",
       {"0) There are no clouds in the sky now", "1) Cumulus (white, fluffy ones)",
        "2) Cirrus (whispy ones; look like horse talis)", "3) Stratus (grey clouds covering almost all the sky)"}},
      {Q::Sky,
       "What does the sky look like?",
       {"1. Clear (Maybe a few \x91\x91"
        "fluffy\x92\x92 clouds",
        "2. Partly Cloudy", "3. Mostly Cloudy", "4. All cloudy"}},
      {Q::Doing,
       "What is it doing outside now?",
       {"1. Nothing", "2. It\x92s misting", "3. It\x92s raining", "4. It\x92s down-pouring", "5. Sleet is coming down",
        "6. It\x92s hailing", "7. It\x92s snowing"}},
      {Q::Barometer,
       "What is the current barometer reading (in inches)?",
       {"1) Less than 27.9", "2) 28.0 to 28.8", "3) 28.9 to 29.7", "4) 29.8 to 30.6", "5) 30.7 to 31.5",
        "6) 31.5 or higher"}},
      {Q::Trend, "What is the barometer doing?", {"1. It\x92s Rising", "2. It\x92s Falling", "3. It\x92s Steady"}},
      {Q::Humidity,
       "What is the humidity now?",
       {"1) Less than 30% ", "2) 31 - 40% ", "3) 41 - 50% ", "4) 51 - 65% ", "5) 66 - 75% ", "6) 76 - 88% ",
        "7) 88 - 97%", "8) 98% or above"}},
      {Q::WindForce,
       "How\x92s the wind blowing?",
       {"1. Hardly any, or a little, soft one", "2. A moderate breeze (flags blow a little)",
        "3. A high moderate breeze (enough to keep a flag swaying)",
        "4. Enough to make medium-sized branches of a tree to sway", "5. Windy (Almost all parts of trees sway)",
        "6. Really Windy (The wind bothers you. Hard to hold umbrella)", "7. Really, Really, Really Windy!"}},
      {Q::WindNow,
       "Which direction is the wind coming from?",
       {"1. North", "2. Northeast", "3. East", "4. Souteast", "5. South", "6. Southwest", "7. West",
        "8. I don't know (or there is none)"}},
      {Q::WindBefore,
       "If you know, what direction was the wind coming from 6 hours ago?",
       {"1. North", "2. Northeast", "3. East", "4. Souteast", "5. South", "6. Southwest", "7. West",
        "8. I don't know (or there was none)"}},
  }};
}

}  // namespace

const std::array<ForecastList, kForecastQuestions>& simple_forecast_lists() {
  static const std::array<ForecastList, kForecastQuestions> lists = make_lists();
  return lists;
}

const ForecastList& simple_forecast_list(ForecastQuestion question) {
  for (const ForecastList& list : simple_forecast_lists())
    if (list.question == question) return list;
  throw std::out_of_range("no such forecast question");
}

std::string answer_of(std::string_view entry) { return std::string(entry.substr(0, 1)); }

std::string predicted_wind(std::string_view wind_now, std::string_view wind_before) {
  int n = wind_now.empty() ? 0 : wind_now.front() - '0';
  if (wind_now > wind_before) n -= 2;
  if (wind_now < wind_before) n += 2;
  if (n >= 9) n = 1;
  switch (n) {
    case 1:
      return "the North. ";
    case 2:
      return "the Northeast. ";
    case 3:
      return "the East. ";
    case 4:
      return "the Southeast. ";
    case 5:
      return "the South. ";
    case 6:
      return "the Southwest. ";
    case 7:
      return "the West. ";
    default:
      return "a direction this program cannot predict. ";
  }
}

std::optional<std::string> simple_forecast(const SimpleForecastAnswers& a) {
  if (a.wind_now.empty()) return std::nullopt;
  // The rules read as written: text comparisons of one-character answers.
  const std::string& C = a.clouds;
  const std::string& S = a.sky;
  const std::string& D = a.doing;
  const std::string& P = a.barometer;
  const std::string& B = a.trend;
  const std::string& H = a.humidity;
  const std::string& F = a.wind_force;
  const std::string& W = a.wind_now;
  const bool wet = D == "2" || D == "3" || D == "4";

  std::string text(kSimpleForecastHeader);
  auto add = [&text](bool holds, std::string_view sentence) {
    if (holds) text += sentence;
  };
  add(S == "1" && (B == "1" || B == "3"), "It will probably stay sunny, and the weather should be fair. ");
  add(B == "1" && S != "1", "The weather should be getting better, and the skies should get clearer. ");
  add(H >= "7" && S == "1", "The air should remain unpleasantly warm and humid at least until nightfall. ");
  add(H >= "7" && S == "2",
      "If the sky is getting sunnier, the humidity should rise; if the sky is getting cloudier, it should drop some. ");
  add(S >= "3" && B == "2" && D != "3" && D != "4", "There is a chance for rain. It should get cloudier. ");
  add(P == "1" && B == "2", "If you're sure the barometer readings are right, look out for some severe weather! ");
  add(B == "2" && D == "2", "The mist will probably turn into rain. ");
  add(P >= "4" && (B == "1" || (B == "3" && S <= "2")), "The weather should stay fair. ");
  add(B == "2" && (D == "3" || D == "4"),
      "Expect the rain to get heavier, or at least stay the same for a while. There may be a brief period of "
      "down-pour. ");
  add(S >= "3" && B == "2" && P <= "2" && W >= "4", "Based on this information, there is a chance for tornadoes. ");
  text += "Winds should change and eventually blow from " + predicted_wind(W, a.wind_before);
  add(C == "1" && wet, "That\x92s odd... it\x92s raining with cumulus clouds! ");
  add(C == "0" && wet, "That's odd... it's raining with no clouds! ");
  add(B == "3", "The conditions should stay mostly the same. ");
  add(B == "1" && C == "2", "The weather should be getting better. ");
  add(B == "2" && C == "2", "The conditions should get worse. ");
  add((S == "4" || S == "3") && B == "1", "The clouds should start to clear. ");
  add(F >= "5" && B == "1", "The winds should die down a bit. ");
  return text;
}

}  // namespace cirrodex
