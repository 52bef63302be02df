// Evaluate: the one calculation every caller uses, with its rules, checks, questions and outcome.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calculate.h"
#include "calc/request.h"
#include "calc/request_rules.h"
#include "calc/result.h"
#include "medium/calc_context.h"
#include "medium/message_sink.h"

namespace veltor {

// What a calculation may ask of whoever started it. The defaults are those of a caller with no one
// to ask (a saved calculation run from the command line, a batch row): every question is answered
// "Нет" and no gas data can be asked for.
class Interaction {
public:
    virtual ~Interaction() = default;

    // A yes/no question (caption "Подтверждение"); true for "Да".
    virtual bool Confirm(std::string_view text);

    enum class GasData { kGiven, kCancelled, kNoOneToAsk };
    // The gas data of the request's method, asked for and validated by their dialog and put into the
    // request: kGiven; the user cancelled: kCancelled; nobody to ask: kNoOneToAsk (the calculation is
    // then refused with kNoGasDataText).
    virtual GasData AskGasData(CalculationRequest& request);

    // The tolerance of a nearest-fit selection the user has just agreed to, as entered: its value
    // and whether a number was entered at all.
    struct Tolerance {
        double pct = 0.0;
        Entry entry = Entry::kEmpty;
    };
    virtual Tolerance NearestFitTolerance();
};

// What became of a request.
enum class Outcome {
    kRefused,     // a check refused it, or the calculation stopped with its message
    kCancelled,   // the user cancelled the gas data
    kCompleted,   // computed to its end (device selection: devices found)
    kNoDevice,    // device selection ran and no device fits
};

struct Evaluation {
    Outcome outcome = Outcome::kRefused;
    // The request as computed: its gas data, the required error of the Government decree when the
    // user took it, the tolerance of a nearest-fit run.
    CalculationRequest request;
    CalculationResult result;
    // The checks passed and the gas data are there: the calculation or the selection ran.
    bool calculated = false;
    bool regulatory_error_taken = false;
    // The values of the request changed to what its device and calculation type allow.
    std::vector<RuleNote> rule_changes;
    // Why the request was not computed to its end, as data: what kind of reason, the input it
    // concerns (when one does) and the sentence that says it.
    struct Refusal {
        enum class Kind : std::uint8_t { kRules, kInputs, kCalculation, kNoDevice, kCancelled };
        Kind kind = Kind::kInputs;
        std::optional<InputField> field;
        std::string text;
        friend bool operator==(const Refusal&, const Refusal&) = default;
    };
    std::optional<Refusal> refusal;
    // The questions asked, in order, with the answer each got (true: "Да").
    struct Question {
        std::string text;
        bool yes = false;
        friend bool operator==(const Question&, const Question&) = default;
    };
    std::vector<Question> questions;
};

// One calculation for every caller: the request is validated (every check of the window, the gas
// data's included, each refusal with the field it concerns in result.marks), its gas data are taken
// or asked for, then it is calculated, or for device selection the devices are selected (with the
// nearest-fit run the user agrees to). Messages go to `messages` as they arise and are kept in the
// result.
Evaluation Evaluate(const CalculationRequest& request, CalcContext& context, MessageSink& messages,
                    Interaction& interaction, ResultParts parts = {});

inline constexpr std::string_view kRegulatoryQuestion =
    "Введенная погрешность не соответствует \"Постановлению правительства Российской Федерации от 16 ноября "
    "2020г. № 1847\". Изменить значение погрешности?";
inline constexpr std::string_view kNearestFitQuestion =
    "Не удалось подобрать прибор, попробовать найти ближайший подходящий по расходу?";
// A selection that ended without a device, said as a statement where nobody is asked.
inline constexpr std::string_view kNoDeviceFits = "Не удалось подобрать прибор.";
inline constexpr std::string_view kAnswerNo = "Нет";
inline constexpr std::string_view kGasDataCancelled = "Расчет отменен: не заданы параметры газа.";
inline constexpr std::string_view kNoDeviceEvenNearest =
    "Не удалось подобрать прибор, обратитесь в отдел маркетинга за консультацией.";

}  // namespace veltor
