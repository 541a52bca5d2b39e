#!/bin/sh
# Starts the Kalvix main program of the installation.
exec /usr/lib/kalvix/Kalvix "$@"
