"""Reading results where they land: the SQLite databases (read-only, by
SQL), audio files (ffprobe, sox), PDF files (pdftotext)."""

import json
import sqlite3
import subprocess

from .failure import JourneyFailure


def _unicode_nocase(left, right):
    left, right = left.casefold(), right.casefold()
    return (left > right) - (left < right)


def sql(path, statement, parameters=()):
    """The rows of one query on a SQLite file opened read-only (with the
    program's own case-blind collation for the columns that use it)."""
    try:
        with sqlite3.connect("file:%s?mode=ro" % path, uri=True, timeout=10) as database:
            database.create_collation("UNICODE_NOCASE", _unicode_nocase)
            return database.execute(statement, parameters).fetchall()
    except sqlite3.Error as error:
        raise JourneyFailure("reading %s: %s" % (path, error))


def audio(path):
    """The first audio stream of a file: codec, sample format, bits, rate,
    channels and length in seconds, by ffprobe."""
    result = subprocess.run(["ffprobe", "-v", "error", "-show_streams", "-show_format", "-of", "json", path],
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise JourneyFailure("ffprobe %s: %s" % (path, result.stderr.strip()))
    found = json.loads(result.stdout)
    streams = [stream for stream in found.get("streams", []) if stream.get("codec_type") == "audio"]
    if not streams:
        raise JourneyFailure("%s has no audio" % path)
    stream = streams[0]
    return {
        "codec": stream.get("codec_name"),
        "bits": int(stream.get("bits_per_sample") or 0),
        "rate": int(stream.get("sample_rate") or 0),
        "channels": int(stream.get("channels") or 0),
        "seconds": float(stream.get("duration") or found.get("format", {}).get("duration") or 0),
    }


def sox_seconds(path):
    """The length in seconds that sox reads from the file's header."""
    result = subprocess.run(["sox", "--i", "-D", path], capture_output=True, text=True)
    if result.returncode != 0:
        raise JourneyFailure("sox --i %s: %s" % (path, result.stderr.strip()))
    return float(result.stdout.strip())


def make_tone(path, seconds, rate=44100, channels=2, frequency=440):
    """A sine tone of a given length, 16-bit WAV or MP3 by the file's name,
    made with ffmpeg."""
    result = subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                             "sine=frequency=%d:duration=%s:sample_rate=%d" % (frequency, seconds, rate),
                             "-ac", str(channels), path], capture_output=True, text=True)
    if result.returncode != 0:
        raise JourneyFailure("ffmpeg could not make %s: %s" % (path, result.stderr.strip()))
    return path


def pdf_text(path):
    result = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True)
    if result.returncode != 0:
        raise JourneyFailure("pdftotext %s: %s" % (path, result.stderr.strip()))
    return result.stdout


def xmllint(path, html=False):
    """What xmllint says of a file read as XML (or as HTML): empty when it
    reads it without an error or a warning."""
    result = subprocess.run(["xmllint", *(["--html"] if html else []), "--noout", path],
                            capture_output=True, text=True)
    return (result.stderr or "").strip() or ("" if result.returncode == 0 else "status %d" % result.returncode)
