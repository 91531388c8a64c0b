/*
 * Program entry: hands the command line to RunEditor and returns its exit code.
 */
#include "editor/editor_app.h"

int main(int argc, char** argv) {
    return qs::RunEditor(argc, argv);
}
