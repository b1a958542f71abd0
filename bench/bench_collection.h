#pragma once

#include <QString>

class Workspace;

namespace BenchCollection {

/**
 * Opens the installation made by bench_generate into the workspace and prints its size; on a failure prints
 * "<program>: <reason>" on standard error and returns false.
 */
bool open(Workspace& ws, const QString& installation, const char* program);

/**
 * Copies the installation made by bench_generate into the folder, for a benchmark that changes it, and opens the copy
 * into the workspace; on a failure prints "<program>: <reason>" on standard error and returns false.
 */
bool openCopy(Workspace& ws, const QString& installation, const QString& copy, const char* program);

/**
 * Makes a new, empty installation in the folder and opens it in the workspace; on a failure prints
 * "<program>: <reason>" on standard error and returns false.
 */
bool createEmpty(Workspace& ws, const QString& installation, const char* program);

} // namespace BenchCollection
