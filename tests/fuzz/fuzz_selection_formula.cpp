// Fuzz target of the selection formula parser: whatever the text, it compiles or is refused with a reason, never
// crashes, binds one value per placeholder, and a literal built by the formula helper always stands for exactly
// its own value.
#include "selection_formula.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    QString error;
    const QStringList names = SelectionFormula::parameters(text, &error);
    QMap<QString, ParameterValue> params;
    for (qsizetype i = 0; i < names.size(); ++i) {
        params[names.at(i)] = i % 2 ? ParameterValue::range(QStringLiteral("a"), QStringLiteral("z"))
                                    : ParameterValue::single(text.left(8));
    }
    if (const auto compiled = SelectionFormula::compile(text, params, &error)) {
        if (compiled->sql.count(QLatin1Char('?')) != compiled->values.size())
            std::abort();
    } else if (error.isEmpty()) {
        std::abort();
    }

    const QString built = FormulaText::equals(QStringLiteral("Master"), QStringLiteral("Id"), text);
    const auto literal = SelectionFormula::compile(built, {}, &error);
    if (!literal || literal->values.size() != 1 || literal->values.first().toString() != text)
        std::abort();
    return 0;
}
