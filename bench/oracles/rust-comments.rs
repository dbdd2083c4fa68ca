// Comment spans of Rust files by rustc's own lexer, the rustc_lexer crate of Debian's rust-src
// (built by bench/tokenizers.sh): its LineComment and BlockComment tokens, doc comments among
// them. A file that is not UTF-8, or in which the lexer finds an unknown character or a literal or
// comment left open, is rejected, as rustc rejects it. Reads paths on standard input, one a line;
// prints per file "OK TAB path TAB spans" (byte ranges start-end, comma separated) or
// "ERR TAB path TAB reason".
use rustc_lexer::TokenKind;
use std::io::{BufRead, Write};

fn comment_spans(text: &str) -> Result<Vec<(usize, usize)>, String> {
    // The lexer reads what follows a #! line that is no attribute; the driver counts that line.
    let start = rustc_lexer::strip_shebang(text).unwrap_or(0);
    let mut spans = Vec::new();
    let mut at = start;
    for token in rustc_lexer::tokenize(&text[start..]) {
        let kind = format!("{:?}", token.kind);
        if token.kind == TokenKind::Unknown || kind.contains("terminated: false") || kind.contains("err: Some") {
            let line = text[..at].matches('\n').count() + 1;
            return Err(format!("line {}: {}", line, kind));
        }
        if matches!(token.kind, TokenKind::LineComment { .. } | TokenKind::BlockComment { .. }) {
            spans.push((at, at + token.len));
        }
        at += token.len;
    }
    Ok(spans)
}

fn main() {
    let stdout = std::io::stdout();
    let mut out = std::io::BufWriter::new(stdout.lock());
    for path in std::io::stdin().lock().lines() {
        let path = path.expect("a path on standard input");
        let found = std::fs::read(&path)
            .map_err(|error| error.to_string())
            .and_then(|bytes| String::from_utf8(bytes).map_err(|error| error.to_string()))
            .and_then(|text| comment_spans(&text));
        match found {
            Ok(spans) => {
                let spans: Vec<String> = spans.iter().map(|(s, e)| format!("{}-{}", s, e)).collect();
                writeln!(out, "OK\t{}\t{}", path, spans.join(","))
            }
            Err(reason) => writeln!(out, "ERR\t{}\t{}", path, reason),
        }
        .expect("standard output");
    }
}
