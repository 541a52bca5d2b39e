"""What the scripts that read an export back share: pandas, found or named
as missing, and the test every column name passes (a name of its own, none
of pandas' "Unnamed" stand-ins, no blank at either end)."""
import sys


def import_pandas():
    """pandas, or None after saying on stderr how to install it."""
    try:
        import pandas
    except ImportError:
        print("pandas is missing for %s (scripts/deps.sh installs python3-pandas)" % sys.executable,
              file=sys.stderr)
        return None
    return pandas


def badly_named(names):
    """The first column name that is not a proper name, or None."""
    for name in names:
        if not name or name != name.strip() or name.startswith("Unnamed"):
            return name
    return None
