// The window library needs at least one source until its first window exists.
