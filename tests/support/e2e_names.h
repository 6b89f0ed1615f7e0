#pragma once

// The helpers of the end-to-end tests by their short names, said once.
#include "tests/support/program_run.h"
#include "tests/support/zip_fixture.h"

using testing_support::ArchiveEntry;
using testing_support::lines;
using testing_support::readFile;
using testing_support::RunResult;
using testing_support::runProgram;
using testing_support::TempDir;
using testing_support::writeFile;
using testing_support::writeZip;
