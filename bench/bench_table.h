#pragma once

// The machine-readable result lines of the benchmarks. Each figure is printed, after the benchmark's own words, as
//
//   figure: <figure> | <ours> | <reference> | <ratio> | <goal> | <met>
//
// and scripts/bench collects the lines after "figure: " into its table. A figure with a fixed goal and no reference
// prints "-" as its reference and ratio.

#include <QByteArray>
#include <QString>
#include <cstdio>

namespace BenchTable {

inline QString ms(double value)
{
    return QString::number(value, 'f', value < 100 ? 2 : 0) + QStringLiteral(" ms");
}

/** A goal as written: whole milliseconds without decimals. */
inline QString goal(double value)
{
    return QString::number(value, 'g', 10) + QStringLiteral(" ms");
}

/** A figure timed beside a reference measured in the same run: met when ours is within maxRatio x the reference. */
inline void againstReference(const QString& figure, double oursMs, const QString& referenceName, double referenceMs,
                             double maxRatio)
{
    const bool timed = referenceMs > 0;
    const double ratio = timed ? oursMs / referenceMs : 0.0;
    std::printf("figure: %s | %s | %s %s | %s | <= %.1f x | %s\n", figure.toUtf8().constData(), ms(oursMs).toUtf8().constData(),
                referenceName.toUtf8().constData(), ms(referenceMs).toUtf8().constData(),
                timed ? QByteArray::number(ratio, 'f', 2).constData() : "-", maxRatio,
                timed && ratio <= maxRatio ? "yes" : "NO");
    std::fflush(stdout);
}

/** A figure against a fixed goal in milliseconds, met when strictly below it. */
inline void againstGoal(const QString& figure, double oursMs, double goalMs)
{
    std::printf("figure: %s | %s | - | - | < %s | %s\n", figure.toUtf8().constData(), ms(oursMs).toUtf8().constData(),
                goal(goalMs).toUtf8().constData(), oursMs < goalMs ? "yes" : "NO");
    std::fflush(stdout);
}

/** A figure of many runs with goals for both its median and its 95th percentile. */
inline void againstGoals(const QString& figure, double medianMs, double p95Ms, double medianGoalMs, double p95GoalMs)
{
    std::printf("figure: %s | median %s, p95 %s | - | - | median < %s, p95 < %s | %s\n",
                figure.toUtf8().constData(),
                ms(medianMs).toUtf8().constData(), ms(p95Ms).toUtf8().constData(),
                goal(medianGoalMs).toUtf8().constData(), goal(p95GoalMs).toUtf8().constData(),
                medianMs < medianGoalMs && p95Ms < p95GoalMs ? "yes" : "NO");
    std::fflush(stdout);
}

} // namespace BenchTable
