#pragma once

#include <QString>

class Workspace;

namespace BenchCollection {

/**
 * Opens the installation made by bench_generate into the workspace and prints its size; on a failure prints
 * "<program>: <reason>" on standard error and returns false.
 */
bool open(Workspace& ws, const QString& installation, const char* program);

} // namespace BenchCollection
