#!/bin/sh
# Compiler launcher of ThreadSanitizer builds: adds -fsanitize=thread to every compile
# but that of the CPU-dispatched bit counting, whose resolver the loader runs before
# ThreadSanitizer has started (an instrumented resolver crashes the program at load).
case "$*" in
*tqlib4/base/BitVector.cpp*) exec "$@" ;;
*) exec "$@" -fsanitize=thread ;;
esac
