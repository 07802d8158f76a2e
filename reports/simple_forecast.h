#pragma once
// The simple forecast: a questionnaire about clouds, sky, precipitation,
// barometer, humidity and wind whose answers become a short forecast text by
// fixed rules, without the network or the readings.
//
// An answer is the first character of the chosen entry (a digit), or empty
// when the list was left unanswered. The rules compare answers as texts, so
// an empty answer is below every digit: "S <= 2" holds for an unanswered
// sky. The entries are Windows-1252 texts (0x91 and 0x92 are the curly
// quotes); windows turn them into Unicode with text::windows1252_to_utf8.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cirrodex {

// The nine lists, in the order of the window's pages.
enum class ForecastQuestion { Clouds, Sky, Doing, Barometer, Trend, Humidity, WindForce, WindNow, WindBefore };
inline constexpr std::size_t kForecastQuestions = 9;

struct ForecastList {
  ForecastQuestion question;
  std::string label;
  std::vector<std::string> entries;
};

// Every list with its question and entries, in window order.
const std::array<ForecastList, kForecastQuestions>& simple_forecast_lists();
const ForecastList& simple_forecast_list(ForecastQuestion question);

// The Conditions page's instruction.
inline constexpr std::string_view kSimpleForecastInstruction =
    "To get a general forecast, please answer these questions. Click NEXT when done.  You must answer each "
    "question to get the calculated forecast.";
inline constexpr std::string_view kSimpleForecastHeader =
    "-------------------  F O R E C A S T   ------------------------\r\n";
// Shown when the wind direction is unanswered: without it the wind sentence,
// which every forecast carries, cannot be made.
inline constexpr std::string_view kWindUnanswered =
    "Please answer \"Which direction is the wind coming from?\" on the Wind page (choose \"I don't know\" if there is "
    "none) to get the forecast.";

// The answer an entry gives: its first character; empty for no entry.
std::string answer_of(std::string_view entry);

struct SimpleForecastAnswers {
  std::string clouds;       // C
  std::string sky;          // S
  std::string doing;        // D
  std::string barometer;    // P
  std::string trend;        // B
  std::string humidity;     // H
  std::string wind_force;   // F
  std::string wind_now;     // W
  std::string wind_before;  // W6
};

// Where the wind will blow from, as the end of the wind sentence: "the
// North. " to "the West. ", or "a direction this program cannot predict. ".
// wind_now must be answered.
std::string predicted_wind(std::string_view wind_now, std::string_view wind_before);

// The header and every sentence whose rule holds, in rule order; nothing
// when the wind direction is unanswered.
std::optional<std::string> simple_forecast(const SimpleForecastAnswers& answers);

}  // namespace cirrodex
