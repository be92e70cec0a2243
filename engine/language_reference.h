#pragma once
// The reference of the expression language, written from the operator rows (their symbols,
// priorities, argument counts, guards, summaries and examples) and a little fixed text, so that it
// cannot drift from what the engine does: each example's value is worked out by the engine itself.
#include <string>

// docs/LANGUAGE.md: values and their kinds, literals, operators by priority, constants and
// functions, domain errors and traps.
std::string LanguageReferenceMarkdown();

// The operators, constants and functions as plain text, one per line.
std::string FunctionListText();

// What the engine makes of an expression of constants, in words: "the whole number 1000", "the
// double 0.001", "True (-1)", "the text "ana"", "fails: "Division by zero"", "refused: out of range".
std::string ValueInWords(const std::string& expression);
