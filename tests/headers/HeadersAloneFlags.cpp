// Nothing to compile: the target only gathers the include folders the header check uses.
