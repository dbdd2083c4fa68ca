;;; elisp-comments.el --- comment spans of Emacs Lisp files by Emacs's reader  -*- lexical-binding: t -*-

;; Run as `emacs --batch -Q -l elisp-comments.el'. Each datum that is no list is read by
;; Emacs's own reader, `read', so that strings and character literals (?" ?\" ?;) are its; this
;; file only walks into lists and vectors and past quote marks, where a `;' opens a comment to
;; the line's end, as in the reader. The file is read as UTF-8, a byte that is none kept raw.
;; A file the reader stops in (a string that never closes, say) is rejected. Reads paths on
;; standard input, one a line; prints per file "OK TAB path TAB spans" (byte ranges start-end,
;; comma separated) or "ERR TAB path TAB reason".

(require 'cl-lib)

(defun elisp-comments-spans (file)
  "The comments of FILE, as \"START-END\" byte offsets, in order."
  (with-temp-buffer
    (let ((coding-system-for-read 'utf-8-unix))
      (insert-file-contents file))
    (goto-char (point-min))
    (when (looking-at "#!") (forward-line 1))  ; a #! line, which the driver counts
    (let ((spans nil) (counted 1) (bytes 0))
      (cl-flet ((byte-at (position)
                  ;; Bytes of the file up to POSITION: a raw byte is encoded back to itself.
                  (setq bytes (+ bytes (length (encode-coding-string (buffer-substring-no-properties counted position)
                                                                     'utf-8-unix)))
                        counted position)
                  bytes))
        (while (progn (skip-chars-forward "\0- ") (not (eobp)))
          (let ((c (char-after)))
            (cond
             ((eq c ?\;)
              (let ((start (byte-at (point))))
                (end-of-line)
                (push (format "%d-%d" start (byte-at (point))) spans)))
             ((memq c '(?\( ?\) ?\[ ?\] ?' ?`)) (forward-char 1))
             ((looking-at ",@\\|,\\|#'\\|#s(\\|#\\[") (goto-char (match-end 0)))
             ;; A dotted pair's dot: one that a delimiter follows, as the reader tells it.
             ((looking-at "\\.[][\0- \"';()#?,`]") (forward-char 1))
             (t (read (current-buffer)))))))
      (nreverse spans))))

(byte-compile 'elisp-comments-spans)

(let (path)
  (while (setq path (ignore-errors (read-from-minibuffer "")))
    (princ (condition-case error
               (format "OK\t%s\t%s\n" path (mapconcat #'identity (elisp-comments-spans path) ","))
             (error (format "ERR\t%s\t%s\n" path (error-message-string error)))))))

;;; elisp-comments.el ends here
