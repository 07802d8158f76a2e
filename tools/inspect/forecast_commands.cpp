// cirrodex-inspect simple-forecast: the simple forecast for nine answers,
// exactly as the Forecast page's box would hold it.
#include <iostream>
#include <string>
#include <vector>

#include "reports/simple_forecast.h"
#include "tools/inspect/commands.h"

namespace cirrodex::inspect {

int run_simple_forecast(const std::vector<std::string>& args) {
  if (args.size() != kForecastQuestions) return usage_error("simple-forecast needs nine answers: C S D P B H F W W6");
  std::vector<std::string> answers;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-") {
      answers.emplace_back();
      continue;
    }
    // Only what the list offers: its entries' first characters.
    bool offered = false;
    for (const std::string& entry : simple_forecast_lists()[i].entries) offered = offered || answer_of(entry) == a;
    if (!offered) return usage_error("no such answer " + a + " to \"" + simple_forecast_lists()[i].label + "\"");
    answers.push_back(a);
  }
  const SimpleForecastAnswers a{answers[0], answers[1], answers[2], answers[3], answers[4],
                                answers[5], answers[6], answers[7], answers[8]};
  const std::optional<std::string> forecast = simple_forecast(a);
  std::cout << (forecast ? *forecast : std::string("error")) << '\n';
  return 0;
}

}  // namespace cirrodex::inspect
