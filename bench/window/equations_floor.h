#pragma once
// The twelve ready equations as plain loops built with -O3 -march=native -ffast-math, so that the
// compiler vectorises them with the C library's vector functions: a floor of what this machine
// can do, not bit for bit the language's results.

// Writes the equation's value at each of the yLines points (x, yMin + j * yStep) into out.
void FloorLine(int equation, double x, double yMin, double yStep, int yLines, double* out);
